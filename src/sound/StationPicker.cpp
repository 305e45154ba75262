// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/StationPicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdRole = Qt::UserRole;

}  // namespace

StationList::StationList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("Stations"));
    setAccessibleName(QStringLiteral("Geh\u00F6rte Sender"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (updating_ || item == nullptr) return;
        emit stationPicked(item->data(kIdRole).toInt());
    });
}

QString StationList::entry(const Waterfall::Station& station, bool reading) {
    QString text = QStringLiteral("%1 Hz").arg(std::lround(station.toneHz));
    if (station.wpm > 0) text += QStringLiteral(" \u00B7 %1 WpM").arg(std::lround(station.wpm));
    if (reading) text += QStringLiteral(" \u2013 wird gelesen");
    return text;
}

int StationList::currentStation() const {
    const QListWidgetItem* item = currentItem();
    return item != nullptr ? item->data(kIdRole).toInt() : 0;
}

void StationList::showStations(const std::vector<Waterfall::Station>& stations, int reading) {
    updating_ = true;
    bool same = count() == static_cast<int>(stations.size());
    for (int i = 0; same && i < count(); ++i)
        same = item(i)->data(kIdRole).toInt() == stations[static_cast<std::size_t>(i)].id;
    if (!same) {
        clear();
        for (const Waterfall::Station& s : stations) {
            auto* it = new QListWidgetItem(this);
            it->setData(kIdRole, s.id);
        }
    }
    for (int i = 0; i < count(); ++i) {
        const Waterfall::Station& s = stations[static_cast<std::size_t>(i)];
        QListWidgetItem* it = item(i);
        const QString text = entry(s, s.id == reading);
        if (it->text() != text) it->setText(text);
        QFont font = it->font();
        if (font.bold() != (s.id == reading)) {
            font.setBold(s.id == reading);
            it->setFont(font);
        }
    }
    select(reading);
    updating_ = false;
}

void StationList::select(int id) {
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(kIdRole).toInt() != id) continue;
        if (currentRow() != i) setCurrentRow(i);
        return;
    }
    if (currentRow() != -1) setCurrentRow(-1);
}

StationPicker::StationPicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StationPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Spectrum = new Waterfall(this);
    row->addWidget(Spectrum, 1);
    auto* side = new QVBoxLayout;
    Stations = new StationList(this);
    StationsLabel = new QLabel(QStringLiteral("Geh\u00F6rte &Sender:"), this);
    StationsLabel->setObjectName(QStringLiteral("StationsLabel"));
    StationsLabel->setBuddy(Stations);
    side->addWidget(StationsLabel);
    side->addWidget(Stations, 1);
    // Room for "1200 Hz · 60 WpM – wird gelesen" in bold.
    QFont bold = Stations->font();
    bold.setBold(true);
    Stations->setFixedWidth(QFontMetrics(bold).horizontalAdvance(StationList::entry({0, 1200, 60, true}, true)) +
                            4 * Stations->frameWidth() + 24);
    Stations->setMinimumHeight(3 * Stations->fontMetrics().height());
    row->addLayout(side);
    setTabOrder(Spectrum, Stations);
    connect(Spectrum, &Waterfall::stationPicked, this, [this](int id) {
        Stations->showStations(Spectrum->stations(), id);
        emit stationPicked(id);
    });
    connect(Stations, &StationList::stationPicked, this, [this](int id) {
        Spectrum->setSelected(id);
        Stations->showStations(Spectrum->stations(), id);
        emit stationPicked(id);
    });
}

void StationPicker::showStations(const std::vector<Waterfall::Station>& stations, int reading) {
    std::vector<Waterfall::Station> sorted = stations;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Waterfall::Station& a, const Waterfall::Station& b) { return a.toneHz < b.toneHz; });
    Spectrum->setStations(sorted);
    Spectrum->setSelected(reading);
    Stations->showStations(sorted, reading);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/Waterfall.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Levels from a little under the noise floor to this far above it take the
// colours; a tone a few dB over the noise already stands out.
constexpr double kBelowFloorDb = 6;
constexpr double kRangeDb = 60;
// How fast the floor follows the rows' median (per row; about half a second
// at 125 rows a second).
constexpr double kFloorFollow = 0.02;
// The screen is repainted at most this often while rows come in.
constexpr int kRepaintMs = 40;
// A click this close to a station's tone picks it.
constexpr int kPickPixels = 10;

// The colour map's stops: a dark ground, deep purple, rose, orange, pale
// yellow. Brightness rises throughout, so that the map reads in grey too.
struct Stop {
    double at;
    int r, g, b;
};
constexpr std::array<Stop, 5> kStops = {{{0.0, 0x00, 0x00, 0x12},
                                         {0.35, 0x2E, 0x0B, 0x6E},
                                         {0.6, 0xB8, 0x36, 0x7A},
                                         {0.8, 0xF5, 0x7D, 0x15},
                                         {1.0, 0xFC, 0xFF, 0xA4}}};

const std::array<QRgb, 256>& ColourTable() {
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            std::size_t s = 1;
            while (s + 1 < kStops.size() && v > kStops[s].at) ++s;
            const Stop& a = kStops[s - 1];
            const Stop& b = kStops[s];
            const double f = (v - a.at) / (b.at - a.at);
            auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
            t[static_cast<std::size_t>(i)] = qRgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
        }
        return t;
    }();
    return table;
}

// To a screen reader the waterfall is a chart (not a filler, which it
// would pass over), named "Wasserfall" and described by the station chosen.
QAccessibleInterface* WaterfallAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("Waterfall") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

}  // namespace

// --- the lines

WaterfallLines::WaterfallLines(Mode mode, int rowsPerLine)
    : mode_(mode),
      span_(std::max(1, rowsPerLine)),
      levels_(static_cast<std::size_t>(kColumns) * kLines, 0),
      pending_(kColumns, 0) {}

int WaterfallLines::index(int age) const {
    if (mode_ == Mode::Live) return (head_ + age) % kLines;
    return kLines - lines_ + age;
}

void WaterfallLines::columnsFor(std::size_t bins, double binHz) {
    if (bins == columnBins_ && binHz == columnBinHz_) return;
    columnBins_ = bins;
    columnBinHz_ = binHz;
    columnBin_.assign(kColumns, 0);
    columnWeight_.assign(kColumns, 0.0f);
    for (int x = 0; x < kColumns; ++x) {
        const double k = (x + 0.5) * kTopHz / kColumns / binHz;
        const auto below = static_cast<std::size_t>(std::floor(k));
        if (below + 1 >= bins) {
            columnBin_[static_cast<std::size_t>(x)] = bins - 1;
            continue;
        }
        columnBin_[static_cast<std::size_t>(x)] = below;
        columnWeight_[static_cast<std::size_t>(x)] = static_cast<float>(k - static_cast<double>(below));
    }
}

void WaterfallLines::addRow(const float* db, std::size_t bins, double binHz) {
    if (bins == 0 || !(binHz > 0)) return;
    columnsFor(bins, binHz);
    // The noise floor: the median of the row, followed slowly.
    const std::size_t used = std::min(bins, static_cast<std::size_t>(kTopHz / binHz) + 1);
    sorted_.assign(db, db + used);
    auto middle = sorted_.begin() + static_cast<std::ptrdiff_t>(used / 2);
    std::nth_element(sorted_.begin(), middle, sorted_.end());
    const double median = std::isfinite(*middle) ? *middle : -140.0;
    floor_ = floorSet_ ? floor_ + kFloorFollow * (median - floor_) : median;
    floorSet_ = true;
    const double scale = 255.0 / kRangeDb;
    const double offset = kBelowFloorDb - floor_;
    for (int x = 0; x < kColumns; ++x) {
        const std::size_t k = columnBin_[static_cast<std::size_t>(x)];
        const float w = columnWeight_[static_cast<std::size_t>(x)];
        const float level = w > 0 ? db[k] + w * (db[k + 1] - db[k]) : db[k];
        const double v = std::isfinite(level) ? (level + offset) * scale : 0.0;
        const auto c = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
        std::uint8_t& p = pending_[static_cast<std::size_t>(x)];
        p = pendingRows_ == 0 ? c : std::max(p, c);
    }
    ++rows_;
    if (++pendingRows_ >= span_) commit();
}

void WaterfallLines::flush() {
    if (pendingRows_ > 0) commit();
}

void WaterfallLines::commit() {
    pendingRows_ = 0;
    ++written_;
    if (mode_ == Mode::Live) {
        head_ = (head_ + kLines - 1) % kLines;
        std::copy(pending_.begin(), pending_.end(), levels_.begin() + static_cast<std::ptrdiff_t>(head_) * kColumns);
        lines_ = std::min(lines_ + 1, kLines);
        return;
    }
    // A whole file fills the store from the bottom up; full, every two
    // neighbouring lines become one and each line holds twice the rows.
    std::copy(pending_.begin(), pending_.end(),
              levels_.begin() + static_cast<std::ptrdiff_t>(kLines - 1 - lines_) * kColumns);
    if (++lines_ < kLines) return;
    for (int i = 0; i < kLines / 2; ++i) {
        std::uint8_t* to = levels_.data() + static_cast<std::size_t>(kLines - 1 - i) * kColumns;
        const std::uint8_t* older = levels_.data() + static_cast<std::size_t>(kLines - 1 - 2 * i) * kColumns;
        const std::uint8_t* newer = older - kColumns;
        for (int x = 0; x < kColumns; ++x) to[x] = std::max(older[x], newer[x]);
    }
    lines_ = kLines / 2;
    span_ *= 2;
    ++merges_;
}

// --- the view

Waterfall::Waterfall(QWidget* parent)
    : QWidget(parent),
      image_(WaterfallLines::kColumns, WaterfallLines::kLines, QImage::Format_RGB32),
      repaint_(new QTimer(this)) {
    static const bool accessible = [] {
        QAccessible::installFactory(&WaterfallAccessible);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("Waterfall"));
    setAccessibleName(QStringLiteral("Wasserfall"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(ColourTable()[0]);
    repaint_->setSingleShot(true);
    repaint_->setInterval(kRepaintMs);
    connect(repaint_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    describeSelected();
}

QColor Waterfall::levelColour(int index) {
    return QColor::fromRgb(ColourTable()[static_cast<std::size_t>(std::clamp(index, 0, 255))]);
}

QString Waterfall::describe(const Station& station) {
    QString text = QStringLiteral("Sender %1 Hz").arg(std::lround(station.toneHz));
    if (station.wpm > 0) text += QStringLiteral(", %1 WpM").arg(std::lround(station.wpm));
    return text;
}

void Waterfall::addRow(const float* db, std::size_t bins, double binHz) {
    lines_.addRow(db, bins, binHz);
    scheduleUpdate();
}

void Waterfall::setLines(WaterfallLines lines) {
    lines_ = std::move(lines);
    imageMerges_ = -1;  // all coloured anew
    update();
}

void Waterfall::scheduleUpdate() {
    // Rows come 125 times a second; the screen follows at most 25 times.
    if (!repaint_->isActive()) repaint_->start();
}

void Waterfall::setStations(const std::vector<Station>& stations) {
    std::vector<Station> sorted = stations;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Station& a, const Station& b) { return a.toneHz < b.toneHz; });
    const bool same =
        sorted.size() == stations_.size() &&
        std::equal(sorted.begin(), sorted.end(), stations_.begin(), [](const Station& a, const Station& b) {
            return a.id == b.id && std::lround(a.toneHz) == std::lround(b.toneHz) &&
                   std::lround(a.wpm) == std::lround(b.wpm) && a.active == b.active;
        });
    if (same) return;
    stations_ = std::move(sorted);
    describeSelected();
    update();
}

void Waterfall::setSelected(int id) {
    if (id == selected_) return;
    selected_ = id;
    describeSelected();
    update();
}

void Waterfall::describeSelected() {
    QString text = QStringLiteral("Kein Sender gefunden");
    if (!stations_.empty()) text = QStringLiteral("Kein Sender gew\u00E4hlt");
    for (const Station& s : stations_)
        if (s.id == selected_) text = describe(s);
    if (text != accessibleDescription()) setAccessibleDescription(text);
}

void Waterfall::pick(int id) {
    setSelected(id);
    emit stationPicked(id);
}

int Waterfall::headerHeight() const {
    // Two rows of labels (neighbouring ones alternate) and the marks.
    return 2 * fontMetrics().height() + 8;
}

int Waterfall::scaleHeight() const { return fontMetrics().height() + 6; }

QRect Waterfall::plotRect() const {
    const int side = fontMetrics().horizontalAdvance(QStringLiteral("3000 Hz")) / 2 + 2;
    return {side, headerHeight(), std::max(1, width() - 2 * side),
            std::max(1, height() - headerHeight() - scaleHeight())};
}

int Waterfall::xOf(double hz) const {
    const QRect plot = plotRect();
    return plot.left() + static_cast<int>(std::lround(hz / WaterfallLines::kTopHz * plot.width()));
}

QSize Waterfall::sizeHint() const { return {560, headerHeight() + 200 + scaleHeight()}; }

QSize Waterfall::minimumSizeHint() const { return {300, headerHeight() + 80 + scaleHeight()}; }

void Waterfall::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void Waterfall::paintLines(QPainter& p, const QRect& plot) {
    // Colour what changed since the last paint: after a merge everything,
    // else the newest lines.
    const int lineCount = lines_.lines();
    const auto& table = ColourTable();
    auto colour = [&](int storageRow) {
        const std::uint8_t* from = lines_.line(storageRow);
        auto* to = reinterpret_cast<QRgb*>(image_.scanLine(storageRow));
        for (int x = 0; x < WaterfallLines::kColumns; ++x) to[x] = table[from[x]];
    };
    if (imageMerges_ != lines_.merges()) {
        for (int age = 0; age < lineCount; ++age) colour(lines_.index(age));
    } else {
        const auto fresh = static_cast<int>(std::min<std::uint64_t>(lines_.written() - imageWritten_, lineCount));
        for (int age = 0; age < fresh; ++age) colour(lines_.index(age));
    }
    imageMerges_ = lines_.merges();
    imageWritten_ = lines_.written();

    p.fillRect(plot, table[0]);
    if (lineCount == 0) return;
    if (lines_.mode() == WaterfallLines::Mode::WholeFile) {
        // The whole recording fills the height, its end at the top.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int top = lines_.index(0);
        p.drawImage(QRectF(plot), image_, QRectF(0, top, WaterfallLines::kColumns, lineCount));
        return;
    }
    // Live, a line a pixel, the newest at the top; only what fits is drawn,
    // in at most two pieces of the ring.
    const int shown = std::min(lineCount, plot.height());
    const int head = lines_.index(0);
    const int first = std::min(shown, WaterfallLines::kLines - head);
    p.drawImage(QRect(plot.left(), plot.top(), plot.width(), first), image_,
                QRect(0, head, WaterfallLines::kColumns, first));
    if (shown > first)
        p.drawImage(QRect(plot.left(), plot.top() + first, plot.width(), shown - first), image_,
                    QRect(0, 0, WaterfallLines::kColumns, shown - first));
}

void Waterfall::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const QRect plot = plotRect();
    paintLines(p, plot);

    // The scale below: a tick every 500 Hz, labelled where there is room.
    const QFontMetrics fm = fontMetrics();
    p.setPen(pal.color(QPalette::WindowText));
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("3000 Hz")) + 8;
    const int step = plot.width() / 6 >= labelWidth ? 500 : 1000;
    for (int hz = 0; hz <= 3000; hz += 500) {
        const int x = xOf(hz);
        p.drawLine(x, plot.bottom() + 1, x, plot.bottom() + 4);
        if (hz % step != 0) continue;
        const QString label = hz == 3000 ? QStringLiteral("3000 Hz") : QString::number(hz);
        const int w = fm.horizontalAdvance(label);
        p.drawText(x - w / 2, plot.bottom() + 5 + fm.ascent(), label);
    }

    // The stations: a mark above the spectrum at each tone with the tone
    // written beside it (labels that would touch take the upper row); the
    // station read has a filled mark and a bold label, the others a hollow
    // one. Over the spectrum two short brackets either side of the trace,
    // solid for the station read.
    const QColor text = pal.color(QPalette::WindowText);
    const int gap = std::max(4, plot.width() * 40 / 3000);
    int lowerRowEnd = -1000000;
    for (const Station& s : stations_) {
        const int x = xOf(s.toneHz);
        const bool chosen = s.id == selected_;
        QFont font = p.font();
        font.setBold(chosen);
        p.setFont(font);
        const QFontMetrics bfm(font);
        const QString label = QStringLiteral("%1 Hz").arg(std::lround(s.toneHz));
        const int w = bfm.horizontalAdvance(label);
        const int left = std::clamp(x - w / 2, 0, std::max(0, width() - w));
        int baseline = plot.top() - 9 - bfm.descent();
        if (left < lowerRowEnd + 4) {
            baseline -= bfm.height();
        } else {
            lowerRowEnd = left + w;
        }
        p.setPen(text);
        p.drawText(left, baseline, label);
        QPainterPath mark;
        mark.moveTo(x - 5, plot.top() - 8);
        mark.lineTo(x + 5, plot.top() - 8);
        mark.lineTo(x, plot.top() - 2);
        mark.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(chosen ? QBrush(text) : QBrush(Qt::NoBrush));
        p.drawPath(mark);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(markColour(), chosen ? 2 : 1, chosen ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(x - gap, plot.top(), x - gap, plot.bottom());
        p.drawLine(x + gap, plot.top(), x + gap, plot.bottom());
    }
}

void Waterfall::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const int x = event->position().toPoint().x();
    const Station* best = nullptr;
    for (const Station& s : stations_)
        if (best == nullptr || std::abs(xOf(s.toneHz) - x) < std::abs(xOf(best->toneHz) - x)) best = &s;
    if (best != nullptr && std::abs(xOf(best->toneHz) - x) <= kPickPixels) pick(best->id);
}

void Waterfall::keyPressEvent(QKeyEvent* event) {
    if (stations_.empty() || event->modifiers() != Qt::NoModifier) return QWidget::keyPressEvent(event);
    const auto at =
        std::find_if(stations_.begin(), stations_.end(), [this](const Station& s) { return s.id == selected_; });
    const auto n = static_cast<std::ptrdiff_t>(stations_.size());
    std::ptrdiff_t i = at == stations_.end() ? -1 : at - stations_.begin();
    switch (event->key()) {
        case Qt::Key_Left: i = i < 0 ? n - 1 : std::max<std::ptrdiff_t>(0, i - 1); break;
        case Qt::Key_Right: i = i < 0 ? 0 : std::min(n - 1, i + 1); break;
        case Qt::Key_Home: i = 0; break;
        case Qt::Key_End: i = n - 1; break;
        default: return QWidget::keyPressEvent(event);
    }
    const int id = stations_[static_cast<std::size_t>(i)].id;
    if (id != selected_) pick(id);
}

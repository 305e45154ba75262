// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MorseSoundDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Handbuch.h"

using namespace lettrix::sound;

namespace {

QSpinBox* SpinBox(QWidget* parent, const char* name, const QString& accessibleName, int min, int max, int value,
                  const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    box->setValue(std::clamp(value, min, max));
    box->setSuffix(suffix);
    box->setAccessibleName(accessibleName);
    return box;
}

}  // namespace

MorseSoundDialog::MorseSoundDialog(const MorseSoundSettings& s, QWidget* parent)
    : QDialog(parent), sampleRate_(s.sampleRate) {
    setWindowTitle(QStringLiteral("MORSE-Ton"));
    platform::AddHandbuchKey(this, QStringLiteral("morse.html"));
    setAccessibleName(QStringLiteral("MORSE-Ton"));
    Speed = SpinBox(this, "Speed", QStringLiteral("Tempo in W\u00F6rtern pro Minute"), kMinWpm, kMaxWpm, s.wpm,
                    QStringLiteral(" WpM"));
    Farnsworth = new QCheckBox(QStringLiteral("&Farnsworth-Abst\u00E4nde"), this);
    Farnsworth->setObjectName(QStringLiteral("Farnsworth"));
    Farnsworth->setAccessibleName(QStringLiteral("Farnsworth-Abst\u00E4nde"));
    Farnsworth->setToolTip(QStringLiteral("Zeichen im gew\u00E4hlten Tempo, Pausen gedehnt auf ein niedrigeres Tempo"));
    const bool farnsworth = s.farnsworthWpm != 0 && s.farnsworthWpm < s.wpm;
    Farnsworth->setChecked(farnsworth);
    EffectiveSpeed =
        SpinBox(this, "EffectiveSpeed", QStringLiteral("Gesamttempo in W\u00F6rtern pro Minute"), kMinWpm, kMaxWpm,
                farnsworth ? s.farnsworthWpm : std::max(kMinWpm, s.wpm / 2), QStringLiteral(" WpM"));
    EffectiveSpeed->setEnabled(farnsworth);
    Tone = SpinBox(this, "Tone", QStringLiteral("Tonh\u00F6he in Hertz"), kMinToneHz, kMaxToneHz, s.toneHz,
                   QStringLiteral(" Hz"));
    Tone->setSingleStep(10);

    auto* form = new QFormLayout;
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("&Tempo:"), Speed);
    form->addRow(Farnsworth);
    addRow(QStringLiteral("&Gesamttempo:"), EffectiveSpeed);
    addRow(QStringLiteral("T&onh\u00F6he:"), Tone);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // A short sample at the settings shown, before they are taken.
    TryButton = buttons->addButton(QStringLiteral("&Probe"), QDialogButtonBox::ActionRole);
    TryButton->setObjectName(QStringLiteral("TryButton"));
    TryButton->setToolTip(QStringLiteral("Spielt \u201EVVV\u201C mit diesen Einstellungen"));
    connect(TryButton, &QPushButton::clicked, this, [this] {
        if (try_) try_(settings());
    });
    for (QAbstractButton* b : buttons->buttons()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The overall speed cannot be above the speed of the characters.
    connect(Farnsworth, &QCheckBox::toggled, EffectiveSpeed, &QWidget::setEnabled);
    connect(Speed, &QSpinBox::valueChanged, this, [this](int wpm) { EffectiveSpeed->setMaximum(wpm); });
    EffectiveSpeed->setMaximum(Speed->value());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

MorseSoundSettings MorseSoundDialog::settings() const {
    MorseSoundSettings s;
    s.wpm = Speed->value();
    s.farnsworthWpm = Farnsworth->isChecked() && EffectiveSpeed->value() < s.wpm ? EffectiveSpeed->value() : 0;
    s.toneHz = Tone->value();
    s.sampleRate = sampleRate_;
    return s;
}

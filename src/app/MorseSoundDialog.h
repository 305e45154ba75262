// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE-Ton": speed, Farnsworth spacing and pitch of the Morse sound.
#pragma once

#include <QDialog>

#include "core/sound/morse_sound.h"

class QCheckBox;
class QSpinBox;

class MorseSoundDialog : public QDialog {
    Q_OBJECT
public:
    MorseSoundDialog(const lettrix::sound::MorseSoundSettings& settings, QWidget* parent = nullptr);
    // The settings as the dialog shows them (the sample rate as given).
    lettrix::sound::MorseSoundSettings settings() const;

    QSpinBox* Speed = nullptr;
    QCheckBox* Farnsworth = nullptr;
    QSpinBox* EffectiveSpeed = nullptr;
    QSpinBox* Tone = nullptr;

private:
    int sampleRate_;
};

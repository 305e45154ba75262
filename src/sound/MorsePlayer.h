// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE abspielen": plays a text as Morse sound on the sound device;
// "MORSE als WAV speichern": the same sound into a WAV file; and "MORSE-Ton
// einstellen": speed and tone, remembered for the run, with a sample to try
// them. Actions that a menu takes; the same action starts and stops the
// sound.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "core/sound/morse_sound.h"
#include "core/text.h"

class QAction;
class QWidget;

namespace platform {
class AudioOutput;
}

class MorsePlayer : public QObject {
    Q_OBJECT
public:
    // `text` gives the text to play when playing starts.
    MorsePlayer(QWidget* window, std::function<lettrix::Text()> text);
    ~MorsePlayer() override;

    QAction* playAction() const { return play_; }
    QAction* settingsAction() const { return settings_; }
    QAction* saveAction() const { return save_; }

    bool playing() const;
    const lettrix::sound::MorseSoundSettings& settings() const { return sound_; }
    void setSettings(const lettrix::sound::MorseSoundSettings& settings) { sound_ = settings; }

    // Starts playing, or stops when playing. An empty text, a text without
    // a character that has a code, or no sound device: a warning, nothing else.
    void toggle();
    void stop();
    // The settings dialog; the settings change when it is accepted. Its
    // "Probe" plays kSample at the settings it shows.
    void editSettings();
    // The text's sound, at the settings, into a WAV file the user names
    // (".wav" added to a name without a suffix). The same warnings as
    // playing; a file that cannot be written is named with the reason.
    void saveWav();

    // What "Probe" plays: the test signal of radio operators.
    static constexpr const char* kSample = "VVV";

signals:
    // The sound has ended: played to its end, stopped, or the device failed.
    void stopped();

private:
    void finished();
    // Plays `text` at `settings`, stopping what plays; false, with the
    // warning shown, when there is no sound device.
    bool startPlaying(lettrix::Text text, const lettrix::sound::MorseSoundSettings& settings);
    // The size of `text`'s sound, or empty after the warning of an empty
    // text or one without a Morse sign.
    std::optional<lettrix::sound::MorseSoundSize> measure(const lettrix::Text& text) const;

    QWidget* window_;
    std::function<lettrix::Text()> text_;
    QAction* play_;
    QAction* settings_;
    QAction* save_;
    lettrix::sound::MorseSoundSettings sound_;
    // While playing: the output, pulling from the text's generator.
    platform::AudioOutput* output_ = nullptr;
};

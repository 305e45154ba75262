// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE hören lernen": the Koch trainer. The learner picks a lesson, speeds,
// tone and length, presses "Start" and types what is heard while it plays
// (or afterwards); "Auswerten" sets sent and typed side by side, each
// character marked right or wrong, with the share right and the characters
// missed most; 90 % or more offers the next lesson. The progress is kept in
// the user's data folder across runs. "Übungsaufnahme speichern…" writes
// the lesson as a WAV file and its key as a text file beside it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/practice/koch.h"
#include "core/practice/koch_progress.h"
#include "core/text.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTextBrowser;
class MorsePlayer;

class KochTrainer : public QWidget {
    Q_OBJECT
public:
    // `progressFile`: where the progress is kept; nothing to keep none
    // (no data folder).
    KochTrainer(std::optional<std::filesystem::path> progressFile, QWidget* parent = nullptr);
    ~KochTrainer() override;

    QComboBox* Lesson = nullptr;
    QLabel* Characters = nullptr;  // the lesson's characters, the new one named
    QSpinBox* Wpm = nullptr;
    QSpinBox* EffectiveWpm = nullptr;
    QSpinBox* Tone = nullptr;
    QSpinBox* Minutes = nullptr;
    QPushButton* StartButton = nullptr;  // "Start", "Anhalten" while it plays
    QPushButton* SaveButton = nullptr;   // "Übungsaufnahme speichern…"
    QLabel* Status = nullptr;            // what happens, and the notes of the progress file
    QPlainTextEdit* Typed = nullptr;     // what the learner heard
    QLabel* TypedCount = nullptr;
    QPushButton* ScoreButton = nullptr;  // "Auswerten"
    QPushButton* NextButton = nullptr;   // "Nächste Lektion"
    QPushButton* ResetButton = nullptr;  // "Fortschritt zurücksetzen…"
    QTextBrowser* Result = nullptr;      // sent and typed side by side
    QLabel* Summary = nullptr;           // the share right, the characters missed most
    QLabel* ProgressLabel = nullptr;     // lesson reached, since when

    const lettrix::practice::KochProgress& progress() const { return progress_; }
    // The text of the session under way, empty before "Start".
    const lettrix::Text& lessonText() const { return lessonText_; }
    MorsePlayer* player() const { return player_; }

    // The sessions from now on drawn from this seed, one after the other
    // (the same lessons every time, as for the Handbuch's pictures); without
    // it each session is a new random one.
    void useSeed(std::uint64_t seed) { seed_ = seed; }

    // The settings the controls show (the seed is the session's).
    lettrix::practice::LessonSettings settings() const;

    void start();
    void score();
    void nextLesson();
    void askReset();
    void resetProgress();
    void saveRecording();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void newSession();
    void settingsChanged();
    void playingChanged();
    void showLesson();
    void showProgress();
    void showScore(const lettrix::practice::Score& score);
    void saveProgress();
    // Sized for all controls, but no larger than the screen's free area.

    std::optional<std::filesystem::path> progressFile_;
    lettrix::practice::KochProgress progress_;
    lettrix::Text lessonText_;
    int sessionLesson_ = 0;  // the lesson of lessonText_
    MorsePlayer* player_ = nullptr;
    bool updating_ = false;
    std::optional<std::uint64_t> seed_;
    int followedWpm_ = lettrix::practice::kDefaultWpm;  // the character speed the effective one last followed
};

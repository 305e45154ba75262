// SPDX-License-Identifier: GPL-3.0-or-later
// "Zeichen-Quiz": a sign of one family is shown (Morse as sound played),
// the learner types its character or picks one of four with keys 1-4; each
// answer is judged at once, with the right character. The rounds and the
// statistics are the core's (core/practice/sign_quiz.h).
#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/practice/sign_quiz.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AudioOutput;
}

namespace practice {

class SignQuizWindow : public QWidget {
    Q_OBJECT
public:
    // `statistics`: the file of the statistics; none keeps them for the run.
    explicit SignQuizWindow(std::optional<std::filesystem::path> statistics, QWidget* parent = nullptr);
    ~SignQuizWindow() override;

    const lettrix::practice::QuizRound* round() const { return round_.get(); }
    const lettrix::practice::QuizStatistics& statistics() const { return statistics_; }
    // The seed of the next round (a random one unless a test sets it).
    void setSeed(std::uint64_t seed) { seed_ = seed; }

    void startRound();
    void answer(char c);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showQuestion();
    void playSign();
    // Writes the statistics when answers came since the last time; a
    // failure is named in a warning when `warn`.
    void save(bool warn);
    void announce(const QString& text);

    std::optional<std::filesystem::path> file_;
    lettrix::practice::QuizStatistics statistics_;
    std::unique_ptr<lettrix::practice::QuizRound> round_;
    std::optional<std::uint64_t> seed_;
    QComboBox* family_;
    QComboBox* size_;
    QLineEdit* characters_;
    QComboBox* mode_;
    QPushButton* start_;
    QLabel* sign_;
    QPushButton* play_;
    QLineEdit* typed_;
    std::array<QPushButton*, 4> choices_{};
    QLabel* feedback_;
    QLabel* score_;
    QLabel* note_;
    std::unique_ptr<platform::AudioOutput> output_;
    bool soundChecked_ = false;
    bool noteOnStatistics_ = false;  // the note speaks of the statistics file
    std::size_t answers_ = 0;        // given in this window
    std::size_t saved_ = 0;          // answers_ when last saved
    int sampleRate_ = 0;
};

}  // namespace practice

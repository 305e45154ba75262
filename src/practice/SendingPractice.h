// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE geben üben": the learner keys with the space bar or a mouse button
// on the key area as with a straight key; the tone sounds while the key is
// down, the letters read appear as they are keyed, and a timing picture and
// a verdict compare the hand with ITU timing (core/practice/sending.h).
#pragma once

#include <QFrame>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/practice/sending.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace platform {
class AudioOutput;
}

namespace practice {

struct Tone;

// The key: held down by the space bar while it has the focus, or by a
// mouse button on it.
class KeyArea : public QFrame {
    Q_OBJECT
public:
    explicit KeyArea(QWidget* parent);
    void setDown(bool down);

signals:
    void pressed();
    void released();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool down_ = false;
};

// The learner's mean lengths as bars against the ITU lengths (marks).
class TimingPicture : public QWidget {
public:
    explicit TimingPicture(QWidget* parent);
    void setAnalysis(const lettrix::practice::TimingAnalysis& analysis);
    QSize sizeHint() const override { return {420, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    lettrix::practice::TimingAnalysis analysis_;
};

class SendingPracticeWindow : public QWidget {
    Q_OBJECT
public:
    explicit SendingPracticeWindow(QWidget* parent = nullptr);
    ~SendingPracticeWindow() override;

    // The clock (seconds); tests put in their own.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    const lettrix::practice::SendingSession& session() const { return *session_; }
    // Lets time pass: what the timers do.
    void tick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keyDown();
    void keyUp();
    void restart();
    void refresh(bool analyse);

    std::function<double()> clock_;
    std::unique_ptr<lettrix::practice::SendingSession> session_;
    QSpinBox* speed_;
    KeyArea* key_;
    QPlainTextEdit* read_;
    TimingPicture* picture_;
    QLabel* verdict_;
    QLabel* soundNote_;
    QPushButton* restart_;
    QTimer* ticker_;
    QTimer* letterDue_;
    std::unique_ptr<platform::AudioOutput> output_;
    std::weak_ptr<Tone> tone_;  // the tone sounding
    int sampleRate_ = 0;
    lettrix::Text shown_;
    double lastMove_ = 0;  // when the key last went down or up
    std::size_t analysedRuns_ = 0;
};

}  // namespace practice

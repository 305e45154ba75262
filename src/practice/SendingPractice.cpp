// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/SendingPractice.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "core/messages.h"
#include "core/sound/morse_sound.h"
#include "platform/Encoding.h"
#include "platform/Handbuch.h"
#include "platform/WindowPlacement.h"
#include "sound/AudioOutput.h"

namespace practice {
namespace {

// Fifty ticks a second while the ticker runs: they let the session see time pass when no key
// moves.
constexpr int kTickMs = 20;
// The letter reader starts a new line after a pause of 5 seconds at most.
constexpr double kRestSeconds = 10;
constexpr double kToneHz = lettrix::sound::kDefaultToneHz;

// A status line: its text is also its description, which a screen reader
// reads after the name.
void ShowStatus(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

}  // namespace

// The tone while the key is down: a sine rising over a few milliseconds,
// falling as long once the key is up, then over.
struct Tone {
    // `phase` is the angle of the sine and `step` its advance per sample, both in radians. `ramp`
    // is a divisor in Fill, so it must not be 0.
    double phase = 0;
    double step = 0;
    std::size_t ramp = 1;
    std::size_t level = 0;  // samples of the ramp climbed
    bool releasing = false;

    // Writes up to `count` samples and returns how many; fewer than asked means the tone is over.
    // `level` climbs to `ramp` while the key is down and falls once `releasing` is set. A key let
    // go at level 100 of 240 falls from 100, so even a very short dot ends without a jump.
    std::size_t Fill(std::int16_t* out, std::size_t count) {
        std::size_t n = 0;
        for (; n < count; ++n) {
            if (releasing) {
                if (level == 0) break;
                --level;
            } else if (level < ramp) {
                ++level;
            }
            // Half a cosine wave as volume: 0 at level 0, 0.5 halfway, 1 at the top. Its flat ends
            // avoid the click of a sudden start or stop.
            const double gain =
                0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(level) / static_cast<double>(ramp));
            out[n] = static_cast<std::int16_t>(lettrix::sound::kAmplitude * gain * std::sin(phase));
            phase = std::fmod(phase + step, 2 * std::numbers::pi);
        }
        return n;
    }
};

KeyArea::KeyArea(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("KeyArea"));
    setAccessibleName(QStringLiteral("MORSE-Taste"));
    setAccessibleDescription(QStringLiteral("Leertaste oder Maustaste gedr\u00FCckt halten"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setMinimumSize(360, 110);
}

// Key, mouse and lost focus all come through here. A call that changes nothing returns at once, so
// `pressed` and `released` take turns, even when the space bar and the mouse are used together or
// the focus goes after the key came up.
void KeyArea::setDown(bool down) {
    if (down == down_) return;
    down_ = down;
    update();
    if (down)
        emit pressed();
    else
        emit released();
}

void KeyArea::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) return QFrame::keyPressEvent(event);
    if (!event->isAutoRepeat()) setDown(true);
}

void KeyArea::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) return QFrame::keyReleaseEvent(event);
    // A held key sends repeats, on some platforms with releases between them, which would cut a
    // dash into dots.
    if (!event->isAutoRepeat()) setDown(false);
}

void KeyArea::focusOutEvent(QFocusEvent* event) {
    // A key held while the focus goes elsewhere would never come up here.
    setDown(false);
    QFrame::focusOutEvent(event);
}

void KeyArea::mousePressEvent(QMouseEvent*) {
    setFocus(Qt::MouseFocusReason);
    setDown(true);
}

void KeyArea::mouseReleaseEvent(QMouseEvent*) { setDown(false); }

void KeyArea::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect().adjusted(6, 6, -6, -6);
    p.fillRect(inner, down_ ? palette().highlight() : palette().button());
    p.setPen(down_ ? palette().highlightedText().color() : palette().buttonText().color());
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap,
               hasFocus() ? QStringLiteral("Taste: Leertaste oder Maustaste gedr\u00FCckt halten")
                          : QStringLiteral("Zum Geben hier klicken oder mit Tab hierher gehen"));
}

TimingPicture::TimingPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TimingPicture"));
    setAccessibleName(QStringLiteral("Zeitbild"));
    setMinimumSize(sizeHint());
}

void TimingPicture::setAnalysis(const lettrix::practice::TimingAnalysis& analysis) {
    analysis_ = analysis;
    update();
}

// One index runs through kRows, the analysed elements and kItuDots, so the three must keep the
// same order, with the two marks first. A row without a count shows just its ITU line.
void TimingPicture::paintEvent(QPaintEvent*) {
    // One row a length: the learner's mean as a bar (dark for a mark, light
    // for a pause), the ITU length as a thin line across it.
    static const QString kRows[] = {QStringLiteral("Punkt"), QStringLiteral("Strich"),
                                    QStringLiteral("Pause im Buchstaben"), QStringLiteral("Pause Buchstaben"),
                                    QStringLiteral("Pause W\u00F6rter")};
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const int labelWidth = fontMetrics().horizontalAdvance(kRows[2]) + 10;
    const int rowHeight = height() / static_cast<int>(lettrix::practice::kElementKinds);
    // Pixels per dot length. A width of 510 with labels of 100 gives 40: a mean of 3.5 dots makes
    // a bar of 140 pixels, and a mean of 14 is cut to 10 dots, 400 pixels.
    const double scale = (width() - labelWidth - 10) / 10.0;  // 10 dots across
    for (std::size_t k = 0; k < lettrix::practice::kElementKinds; ++k) {
        const int top = static_cast<int>(k) * rowHeight;
        p.setPen(palette().text().color());
        p.drawText(QRect(4, top, labelWidth, rowHeight), Qt::AlignVCenter, kRows[k]);
        const auto& e = analysis_.elements[k];
        if (e.count > 0) {
            const double dots = std::min(e.meanDots, 10.0);
            const QRectF bar(labelWidth, top + rowHeight * 0.25, dots * scale, rowHeight * 0.5);
            p.fillRect(bar, k < 2 ? palette().text().color() : palette().mid().color());
        }
        const double itu = lettrix::practice::kItuDots[k] * scale + labelWidth;
        p.setPen(QPen(palette().highlight().color(), 2));
        p.drawLine(QPointF(itu, top + 2), QPointF(itu, top + rowHeight - 2));
    }
}

// Sets up the path from key to picture: KeyArea's signals run keyDown and keyUp, which feed the
// session and the tone; ticker_ and letterDue_ run tick, and refresh shows text and analysis.
// restart() near the end makes the first session, which keyDown needs, and comes after the
// controls and timers it resets.
SendingPracticeWindow::SendingPracticeWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("SendingPracticeWindow"));
    setWindowTitle(QStringLiteral("MORSE geben \u00FCben"));
    // Held by the lambda once the constructor is over, so it lives as long as clock_. The clock
    // gives seconds since the window was made.
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    clock_ = [elapsed] { return static_cast<double>(elapsed->nsecsElapsed()) / 1e9; };

    QWidget* content = platform::ScrollingContent(this);
    auto* layout = new QVBoxLayout(content);
    auto* top = new QHBoxLayout;
    auto* speedLabel = new QLabel(QStringLiteral("&Tempo (W\u00F6rter pro Minute):"), this);
    speed_ = new QSpinBox(this);
    speed_->setObjectName(QStringLiteral("Speed"));
    speed_->setRange(lettrix::sound::kMinWpm, lettrix::sound::kMaxWpm);
    speed_->setValue(12);
    speed_->setAccessibleName(QStringLiteral("Tempo (W\u00F6rter pro Minute)"));
    speedLabel->setBuddy(speed_);
    restart_ = new QPushButton(QStringLiteral("&Neu beginnen"), this);
    restart_->setObjectName(QStringLiteral("Restart"));
    restart_->setAccessibleName(QStringLiteral("Neu beginnen"));
    top->addWidget(speedLabel);
    top->addWidget(speed_);
    top->addStretch();
    auto* close = new QPushButton(QStringLiteral("S&chlie\u00DFen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAccessibleName(QStringLiteral("Schlie\u00DFen"));
    top->addWidget(restart_);
    top->addWidget(close);
    layout->addLayout(top);

    key_ = new KeyArea(this);
    layout->addWidget(key_);
    soundNote_ = new QLabel(this);
    soundNote_->setObjectName(QStringLiteral("SoundNote"));
    soundNote_->setAccessibleName(QStringLiteral("Hinweis zum Ton"));
    soundNote_->hide();
    layout->addWidget(soundNote_);

    auto* readLabel = new QLabel(QStringLiteral("&Gelesener Text:"), this);
    read_ = new QPlainTextEdit(this);
    read_->setObjectName(QStringLiteral("ReadText"));
    read_->setReadOnly(true);
    read_->setAccessibleName(QStringLiteral("Gelesener Text"));
    read_->setMaximumHeight(90);
    readLabel->setBuddy(read_);
    layout->addWidget(readLabel);
    layout->addWidget(read_);

    auto* pictureLabel =
        new QLabel(QStringLiteral("Zeitbild (Linie: L\u00E4nge nach ITU, in Punktl\u00E4ngen):"), this);
    picture_ = new TimingPicture(this);
    layout->addWidget(pictureLabel);
    layout->addWidget(picture_);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("Verdict"));
    verdict_->setAccessibleName(QStringLiteral("Bewertung"));
    verdict_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // After setTextInteractionFlags, which sets a focus policy of its own; with StrongFocus the
    // verdict can be reached with Tab.
    verdict_->setFocusPolicy(Qt::StrongFocus);
    verdict_->setWordWrap(true);
    layout->addWidget(verdict_);
    layout->addStretch();
    platform::FitToScreen(this, content);

    ticker_ = new QTimer(this);
    ticker_->setInterval(kTickMs);
    letterDue_ = new QTimer(this);
    letterDue_->setSingleShot(true);
    letterDue_->setTimerType(Qt::PreciseTimer);
    connect(ticker_, &QTimer::timeout, this, &SendingPracticeWindow::tick);
    connect(letterDue_, &QTimer::timeout, this, &SendingPracticeWindow::tick);
    connect(key_, &KeyArea::pressed, this, &SendingPracticeWindow::keyDown);
    connect(key_, &KeyArea::released, this, &SendingPracticeWindow::keyUp);
    connect(restart_, &QPushButton::clicked, this, &SendingPracticeWindow::restart);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The session takes its speed when it is made, so a new speed means a new session. Connected
    // after setValue(12), which would otherwise call restart() before the timers exist.
    connect(speed_, &QSpinBox::valueChanged, this, &SendingPracticeWindow::restart);

    output_ = platform::CreateAudioOutput();
    // A rate of 0 means no sound: keyDown then leaves the tone out, and the rest goes on as usual.
    sampleRate_ = output_->open();
    if (sampleRate_ == 0) {
        ShowStatus(soundNote_, QStringLiteral("Kein Tonger\u00E4t gefunden: es wird ohne Ton ge\u00FCbt."));
        soundNote_->show();
    }
    platform::AddHandbuchKey(this, QStringLiteral("ueben.html"));
    restart();
    key_->setFocus();
}

void SendingPracticeWindow::keyPressEvent(QKeyEvent* event) {
    // The key area lets every key but the space bar through to here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

SendingPracticeWindow::~SendingPracticeWindow() {
    if (output_) output_->stop();
}

// Lets the key up first, so that the release still goes to the old session. In the constructor the
// key is up and no signal is sent, so it does not matter that there is no session yet. The timers
// are stopped after that, since keyUp may have started letterDue_.
void SendingPracticeWindow::restart() {
    if (key_ != nullptr) key_->setDown(false);
    session_ = std::make_unique<lettrix::practice::SendingSession>(speed_->value());
    ticker_->stop();
    letterDue_->stop();
    shown_.clear();
    analysedRuns_ = 0;
    read_->clear();
    picture_->setAnalysis({});
    ShowStatus(verdict_, QStringLiteral("Noch nichts gegeben."));
}

void SendingPracticeWindow::keyDown() {
    lastMove_ = clock_();
    session_->KeyDown(lastMove_);
    letterDue_->stop();
    ticker_->start();
    refresh(false);
    if (sampleRate_ > 0) {
        // The function given to play() shares the tone; tone_ is a weak reference for keyUp, which
        // finds nothing once the tone has been given up. The previous tone, perhaps still falling,
        // is stopped before the new one.
        auto tone = std::make_shared<Tone>();
        // Radians per sample: 600 Hz at 48000 samples a second would make one wave in 80 samples.
        // A ramp of five milliseconds would be 240 samples.
        tone->step = 2 * std::numbers::pi * kToneHz / sampleRate_;
        tone->ramp = static_cast<std::size_t>(lettrix::sound::kRampSeconds * sampleRate_);
        output_->stop();
        output_->play([tone](std::int16_t* out, std::size_t count) { return tone->Fill(out, count); });
        tone_ = tone;
    }
}

void SendingPracticeWindow::keyUp() {
    lastMove_ = clock_();
    session_->KeyUp(lastMove_);
    if (auto tone = tone_.lock()) tone->releasing = true;
    // The letter shows once the pause is long enough: a timer for that
    // moment, besides the ticks the reader needs.
    const double due = session_->LetterDueAt();
    // A negative time means that no letter is waiting. Rounded up, so that the timer is not set
    // too short: 123.4 ms become 124. A moment already past gives 0.
    if (due >= 0) letterDue_->start(std::max(0, static_cast<int>(std::ceil((due - clock_()) * 1000))));
    refresh(false);
}

void SendingPracticeWindow::tick() {
    const double now = clock_();
    session_->Tick(now);
    // Long after the last key nothing more can change: the ticks rest
    // until the key moves again.
    if (!session_->down() && session_->LetterDueAt() < 0 && now - lastMove_ > kRestSeconds) ticker_->stop();
    const double due = session_->LetterDueAt();
    // Sets the timer again while a letter is still waiting, for instance when it fired a little
    // early.
    if (due >= 0 && !letterDue_->isActive())
        letterDue_->start(std::max(0, static_cast<int>(std::ceil((due - clock_()) * 1000))));
    refresh(true);
}

void SendingPracticeWindow::refresh(bool analyse) {
    const lettrix::Text& text = session_->text();
    // Setting the text again would lose the selection and the scroll position, so an unchanged
    // text is left alone.
    if (text != shown_) {
        shown_ = text;
        read_->setPlainText(platform::ToQString(text));
        read_->moveCursor(QTextCursor::End);
    }
    // tick() is the one caller that asks for the analysis. It is skipped while the key is down and
    // when the number of runs is the same as last time, or it would be worked out at every tick
    // for the same picture.
    if (!analyse || session_->down() || session_->runs().size() == analysedRuns_) return;
    // Judged after each mark, once the pause after it has begun.
    analysedRuns_ = session_->runs().size();
    const auto analysis = session_->Analyse();
    picture_->setAnalysis(analysis);
    const QString verdict = platform::ToQString(analysis.verdict);
    ShowStatus(verdict_, verdict);
    // The picture cannot be read aloud, so a screen reader gets the verdict in its place.
    picture_->setAccessibleDescription(verdict);
}

}  // namespace practice

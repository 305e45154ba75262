// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/KochTrainer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "core/cp1252.h"
#include "core/file_writer.h"
#include "core/practice/practice_file.h"
#include "core/sound/wav_file.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileDialogs.h"
#include "platform/Handbuch.h"
#include "platform/SafeFile.h"
#include "platform/WindowPlacement.h"
#include "sound/AudioOutput.h"
#include "sound/MorsePlayer.h"

using lettrix::Text;
using lettrix::TextView;
namespace practice = lettrix::practice;

namespace {

// The two captions of StartButton. The letter after "&" is its Alt key, so it changes from S to A
// while the lesson plays. The letters in this window all differ (L, T, F, O, D, S or A, P, E, W,
// N, R, C); a new control needs a free one.
const QString kStart = QStringLiteral("&Start");
const QString kStop = QStringLiteral("&Anhalten");
// Right and wrong: a colour and a sign, so that neither is needed alone.
const QString kRightColour = QStringLiteral("#006400");
const QString kWrongColour = QStringLiteral("#b00000");
const QString kRightSign = QStringLiteral("\u2713");
const QString kWrongSign = QStringLiteral("\u2717");
// Columns of the result per line: six groups, more when characters were
// typed in excess.
constexpr std::size_t kColumnsPerLine = 30;

QString Character(char c) { return platform::ToQString(TextView(&c, 1)); }

// "K M R (neu: R)".
QString CharactersOf(int lesson) {
    const TextView chars = practice::LessonCharacters(lesson);
    QStringList list;
    for (const char c : chars) list << Character(c);
    // Gives the characters alone, "K M R", with the newest last; showLesson adds the "neu:" part
    // itself, and saveRecording writes this list into the key file.
    return list.join(QLatin1Char(' '));
}

// "Lektion 3 (neu: S)"; the window shows the characters beside the list.
QString LessonEntry(int lesson) {
    return QStringLiteral("Lektion %1 (neu: %2)").arg(lesson).arg(Character(practice::LessonCharacters(lesson).back()));
}

QString Quoted(const QString& path) { return QStringLiteral("\u201E%1\u201C").arg(QFileInfo(path).fileName()); }

const QString kNoSound =
    QStringLiteral("Kein Ton: es ist kein Tonausgabeger\u00E4t verf\u00FCgbar. Sie k\u00F6nnen "
                   "trotzdem tippen, etwa zu einer gespeicherten \u00DCbungsaufnahme, und auswerten.");

}  // namespace

// Builds the controls, then the player and the connections, then loads the progress and sets the
// list to the lesson reached. The order matters: settingsChanged uses controls made further down,
// so a signal must not reach it while the window is half built. From then on start() opens a
// session, score() closes it with a result, and nextLesson() moves on. Without `progressFile` all
// of this works, but nothing is kept.
KochTrainer::KochTrainer(std::optional<std::filesystem::path> progressFile, QWidget* parent)
    : QWidget(parent, Qt::Window), progressFile_(std::move(progressFile)) {
    setObjectName(QStringLiteral("KochTrainer"));
    setWindowTitle(QStringLiteral("MORSE h\u00F6ren lernen"));
    setAccessibleName(windowTitle());
    platform::AddHandbuchKey(this, QStringLiteral("ueben.html"));

    // The controls scroll in a window smaller than they are (a small screen,
    // large fonts).
    QWidget* controls = platform::ScrollingContent(this);
    auto* layout = new QVBoxLayout(controls);
    auto* form = new QFormLayout;
    Lesson = new QComboBox(this);
    Lesson->setObjectName(QStringLiteral("Lesson"));
    Lesson->setAccessibleName(QStringLiteral("Lektion"));
    // Each entry carries its lesson number as item data, which settings() and showLesson() read.
    // Elsewhere the index is worked out as lesson minus kFirstLesson, so the list has to stay in
    // order and without gaps.
    for (int lesson = practice::kFirstLesson; lesson <= practice::kLastLesson; ++lesson)
        Lesson->addItem(LessonEntry(lesson), lesson);
    form->addRow(QStringLiteral("&Lektion:"), Lesson);
    Characters = new QLabel(this);
    Characters->setObjectName(QStringLiteral("Characters"));
    Characters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Zeichen:"), Characters);

    auto spin = [this, form](const char* name, const QString& label, const QString& accessible, int min, int max,
                             int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(min, max);
        box->setValue(value);
        box->setAccessibleName(accessible);
        form->addRow(label, box);
        // Connected last: setRange and setValue above may change the value, and settingsChanged
        // would then use EffectiveWpm and NextButton before they exist.
        connect(box, &QSpinBox::valueChanged, this, [this] { settingsChanged(); });
        return box;
    };
    Wpm = spin("Wpm", QStringLiteral("&Tempo (WpM):"), QStringLiteral("Tempo (WpM)"), practice::kMinWpm,
               practice::kMaxWpm, practice::kDefaultWpm);
    Wpm->setToolTip(QStringLiteral("Tempo jedes Zeichens in W\u00F6rtern pro Minute"));
    // Its upper limit starts at the default character speed, since Wpm starts there;
    // settingsChanged moves it afterwards. Both fields and followedWpm_ begin equal, so the
    // effective speed follows from the first change on.
    EffectiveWpm =
        spin("EffectiveWpm", QStringLiteral("E&ffektives Tempo (WpM):"), QStringLiteral("Effektives Tempo (WpM)"),
             practice::kMinEffectiveWpm, practice::kDefaultWpm, practice::kDefaultWpm);
    EffectiveWpm->setToolTip(
        QStringLiteral("Darunter werden nur die Pausen zwischen den Zeichen und Gruppen l\u00E4nger (Farnsworth)"));
    Tone = spin("Tone", QStringLiteral("T&onh\u00F6he (Hz):"), QStringLiteral("Tonh\u00F6he (Hz)"),
                lettrix::sound::kMinToneHz, lettrix::sound::kMaxToneHz, lettrix::sound::kDefaultToneHz);
    Tone->setSingleStep(10);
    Minutes = spin("Minutes", QStringLiteral("&Dauer (Minuten):"), QStringLiteral("Dauer (Minuten)"),
                   practice::kMinMinutes, practice::kMaxMinutes, practice::kDefaultMinutes);
    layout->addLayout(form);

    auto* startRow = new QHBoxLayout;
    StartButton = new QPushButton(kStart, this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setAccessibleName(QStringLiteral("Start"));
    SaveButton = new QPushButton(QStringLiteral("\u00DCbungsaufnahme s&peichern\u2026"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setAccessibleName(QStringLiteral("\u00DCbungsaufnahme speichern"));
    startRow->addWidget(StartButton);
    startRow->addWidget(SaveButton);
    startRow->addStretch();
    layout->addLayout(startRow);
    // The labels that tell something are read by their text: no name of
    // their own, which a screen reader would read instead.
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setWordWrap(true);
    layout->addWidget(Status);

    auto* typedLabel = new QLabel(QStringLiteral("Ihre &Eingabe (was Sie h\u00F6ren):"), this);
    layout->addWidget(typedLabel);
    Typed = new QPlainTextEdit(this);
    Typed->setObjectName(QStringLiteral("Typed"));
    Typed->setAccessibleName(QStringLiteral("Ihre Eingabe"));
    Typed->setTabChangesFocus(true);
    // Shown in capitals as typed: the display does it, nothing per key.
    QFont typedFont(QStringLiteral("Liberation Mono"));
    typedFont.setStyleHint(QFont::Monospace);
    typedFont.setPointSize(12);
    // Changes the look alone: toPlainText still returns small letters as they were typed, and in
    // that form the text goes to the counting and the scoring.
    typedFont.setCapitalization(QFont::AllUppercase);
    Typed->setFont(typedFont);
    Typed->setMinimumHeight(60);
    Typed->setMaximumHeight(110);  // the result below takes what room there is
    typedLabel->setBuddy(Typed);
    layout->addWidget(Typed);
    TypedCount = new QLabel(QStringLiteral("0 Zeichen getippt"), this);
    TypedCount->setObjectName(QStringLiteral("TypedCount"));
    layout->addWidget(TypedCount);

    auto* scoreRow = new QHBoxLayout;
    ScoreButton = new QPushButton(QStringLiteral("Aus&werten"), this);
    ScoreButton->setObjectName(QStringLiteral("ScoreButton"));
    ScoreButton->setAccessibleName(QStringLiteral("Auswerten"));
    ScoreButton->setToolTip(QStringLiteral("Strg+Eingabe in der Eingabe"));
    NextButton = new QPushButton(QStringLiteral("&N\u00E4chste Lektion"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    NextButton->setAccessibleName(QStringLiteral("N\u00E4chste Lektion"));
    // score() is the one place that enables it, after a passed lesson; a new session or a changed
    // setting disables it again.
    NextButton->setEnabled(false);
    ResetButton = new QPushButton(QStringLiteral("Fortschritt zu&r\u00FCcksetzen\u2026"), this);
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    ResetButton->setAccessibleName(QStringLiteral("Fortschritt zur\u00FCcksetzen"));
    auto* close = new QPushButton(QStringLiteral("S&chlie\u00DFen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAccessibleName(QStringLiteral("Schlie\u00DFen"));
    scoreRow->addWidget(ScoreButton);
    scoreRow->addWidget(NextButton);
    scoreRow->addStretch();
    scoreRow->addWidget(ResetButton);
    scoreRow->addWidget(close);
    layout->addLayout(scoreRow);

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);
    Summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    layout->addWidget(Summary);
    Result = new QTextBrowser(this);
    Result->setObjectName(QStringLiteral("Result"));
    Result->setAccessibleName(QStringLiteral("Gesendet und getippt"));
    Result->setMinimumHeight(130);
    Result->setMinimumWidth(560);
    layout->addWidget(Result, 1);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    layout->addWidget(ProgressLabel);

    // The player fetches the text through this function instead of being handed it, so lessonText_
    // has to be filled before toggle() is called, as newSession does in start().
    player_ = new MorsePlayer(this, [this] { return lessonText_; });
    // playingChanged gives back the controls that start() locks. It hangs on the player's signal
    // and not on the button, because a lesson can also come to its end.
    connect(player_, &MorsePlayer::stopped, this, [this] { playingChanged(); });

    // Connected after the list is filled, because the first addItem already changes the current
    // index from -1 to 0.
    connect(Lesson, &QComboBox::currentIndexChanged, this, [this] { settingsChanged(); });
    connect(StartButton, &QPushButton::clicked, this, [this] { platform::RunGuarded([this] { start(); }); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { platform::RunGuarded([this] { saveRecording(); }); });
    connect(ScoreButton, &QPushButton::clicked, this, [this] { platform::RunGuarded([this] { score(); }); });
    connect(NextButton, &QPushButton::clicked, this, [this] { platform::RunGuarded([this] { nextLesson(); }); });
    connect(ResetButton, &QPushButton::clicked, this, [this] { askReset(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A character typed is only counted, as the scoring counts it: one pass
    // over what is typed (a lesson's worth), no judging.
    connect(Typed, &QPlainTextEdit::textChanged, this, [this] {
        TypedCount->setText(QStringLiteral("%1 Zeichen getippt")
                                .arg(practice::TypedCharacters(platform::FromQString(Typed->toPlainText()))));
    });
    // WidgetShortcut limits the key to the moments when the input field itself has the focus. Qt
    // tells the main Return key from the Enter key of the number pad, hence the second shortcut of
    // the same kind.
    auto* scoreKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), Typed);
    scoreKey->setContext(Qt::WidgetShortcut);
    connect(scoreKey, &QShortcut::activated, this, [this] { platform::RunGuarded([this] { score(); }); });
    auto* scoreKeyPad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), Typed);
    scoreKeyPad->setContext(Qt::WidgetShortcut);
    connect(scoreKeyPad, &QShortcut::activated, this, [this] { platform::RunGuarded([this] { score(); }); });

    QString note;
    QString loadNote;  // a damaged or unreadable file: told in a box as well
    // The loader's note is kept twice: `note` may still be replaced by a greeting and goes to the
    // status line, while loadNote is told in a box at the end. With no path, progress_ keeps its
    // defaults and the status says why nothing is saved.
    if (progressFile_) {
        practice::LoadedKochProgress loaded = practice::LoadKochProgress(*progressFile_);
        progress_ = std::move(loaded.progress);
        note = loadNote = platform::ToQString(loaded.note);
    } else {
        note = QStringLiteral("Es gibt keinen Ordner f\u00FCr Benutzerdaten (HOME ist nicht gesetzt): der "
                              "Fortschritt wird nicht gespeichert.");
    }
    // Holds settingsChanged off while the list is set from the code; showLesson is therefore
    // called by hand. With a first lesson of 1, lesson 5 has the index 4.
    updating_ = true;
    Lesson->setCurrentIndex(progress_.lesson - practice::kFirstLesson);
    updating_ = false;
    showLesson();
    showProgress();
    // A first start is greeted; a file that could not be read is told.
    if (note.isEmpty() && progress_.sessions.empty() && progress_.lesson == practice::kFirstLesson)
        note = QStringLiteral("Willkommen! Es beginnt mit Lektion 1, den Zeichen K und M.");
    else if (note.isEmpty())
        note = QStringLiteral("Weiter mit Lektion %1.").arg(progress_.lesson);
    Status->setText(note +
                    QStringLiteral(" \u201EStart\u201C spielt die Lektion; tippen Sie mit, was Sie h\u00F6ren."));
    // Comes after the last control is laid out, since the size depends on `controls`. With a
    // parent, the parent's screen sets the limit; without one, the window's own.
    platform::FitToScreen(this, controls, parent != nullptr ? parent->screen() : screen());
    if (!loadNote.isEmpty()) platform::MessageBoxWarning(loadNote);
}

KochTrainer::~KochTrainer() = default;

// Reads the controls anew at each call and leaves the seed to newSession. start() and
// saveRecording() may call it again after the text is drawn: a changed control clears lessonText_,
// so the values still belong to that text.
practice::LessonSettings KochTrainer::settings() const {
    practice::LessonSettings s;
    s.lesson = Lesson->currentData().toInt();
    s.minutes = Minutes->value();
    s.wpm = Wpm->value();
    s.effectiveWpm = EffectiveWpm->value();
    s.toneHz = Tone->value();
    return s;
}

void KochTrainer::showLesson() {
    const int lesson = Lesson->currentData().toInt();
    const TextView chars = practice::LessonCharacters(lesson);
    Characters->setText(QStringLiteral("%1 \u2013 neu: %2").arg(CharactersOf(lesson), Character(chars.back())));
}

void KochTrainer::showProgress() {
    QString text = QStringLiteral("Erreicht: Lektion %1").arg(progress_.lesson);
    if (!progress_.started.empty())
        text +=
            QStringLiteral(", ge\u00FCbt seit %1, zuletzt am %2, %3")
                .arg(QString::fromStdString(progress_.started), QString::fromStdString(progress_.last),
                     progress_.sessions.size() == 1 ? QStringLiteral("1 Sitzung")
                                                    : QStringLiteral("%1 Sitzungen").arg(progress_.sessions.size()));
    ProgressLabel->setText(text + QLatin1Char('.'));
}

// Keeps the effective speed in step with the character speed, shows the lesson's characters and
// ends the session, because lessonText_ was drawn for the old settings. nextLesson and
// resetProgress set the list under updating_ and call this themselves afterwards.
void KochTrainer::settingsChanged() {
    // setMaximum and setValue below send valueChanged and would come back in here; the flag stops
    // that.
    if (updating_) return;
    // The effective speed is at most the character speed, and follows it
    // while it is the same (no Farnsworth spacing).
    const bool following = EffectiveWpm->value() == followedWpm_;
    // The order counts. `following` is read before setMaximum can change the value, and the limit
    // is raised before the value, or setValue would be cut to the old one. From 20/20 a character
    // speed of 25 gives 25/25; from 25/15 a change to 28 gives 28/15.
    updating_ = true;
    EffectiveWpm->setMaximum(Wpm->value());
    if (following) EffectiveWpm->setValue(Wpm->value());
    updating_ = false;
    // Remembered for the next change. From 25/20 a character speed of 18 pushes the effective one
    // down to 18 too; the two are then equal, and at 22 the effective one follows to 22.
    followedWpm_ = Wpm->value();
    showLesson();
    // A session of other settings is another session.
    lessonText_.clear();
    NextButton->setEnabled(false);
}

void KochTrainer::newSession() {
    practice::LessonSettings s = settings();
    // With a seed set, each session takes it and counts on: 7, then 8, then 9. Without one, 64
    // random bits are drawn.
    s.seed = seed_ ? (*seed_)++ : QRandomGenerator::global()->generate64();
    lessonText_ = practice::LessonText(s, &progress_.tallies);
    // Kept beside the text: score() clears lessonText_, yet nextLesson() still has to know which
    // lesson was passed.
    sessionLesson_ = s.lesson;
    Typed->clear();
    Result->clear();
    Summary->clear();
    NextButton->setEnabled(false);
}

// The same button starts and stops. Stopping leaves lessonText_ and what was typed in place, so
// the part heard can still be scored; the next start draws a new text and empties the input.
void KochTrainer::start() {
    if (player_->playing()) {
        player_->stop();
        return;
    }
    // Before the check for a sound device, so that there is a session to type and score even
    // without sound.
    newSession();
    Typed->setFocus();
    // Without a sound device the lesson is typed all the same (to a saved
    // recording, say): told here, not in a box to dismiss at every start.
    if (platform::CreateAudioOutput()->open() <= 0) {
        Status->setText(kNoSound);
        return;
    }
    const practice::LessonSettings s = settings();
    player_->setSettings(practice::SoundOf(s));
    player_->toggle();
    // Asked again, since toggle() may fail to start the device. While the lesson plays the
    // settings are locked: a change would clear the text being played and typed. StartButton stays
    // enabled, as it is now the stop button.
    if (player_->playing()) {
        StartButton->setText(kStop);
        StartButton->setAccessibleName(QStringLiteral("Anhalten"));
        for (QWidget* w : std::initializer_list<QWidget*>{Lesson, Wpm, EffectiveWpm, Tone, Minutes, SaveButton})
            w->setEnabled(false);
        Status->setText(
            QStringLiteral("Die Lektion l\u00E4uft: tippen Sie, was Sie h\u00F6ren; dann \u201EAuswerten\u201C."));
    } else {
        Status->setText(kNoSound);  // the device would not start
    }
}

void KochTrainer::playingChanged() {
    StartButton->setText(kStart);
    StartButton->setAccessibleName(QStringLiteral("Start"));
    for (QWidget* w : std::initializer_list<QWidget*>{Lesson, Wpm, EffectiveWpm, Tone, Minutes, SaveButton})
        w->setEnabled(true);
    if (!lessonText_.empty())
        Status->setText(QStringLiteral("Die Lektion ist zu Ende: tippen Sie zu Ende, dann \u201EAuswerten\u201C."));
}

// Compares the text with the input, shows the result, adds it to the progress and closes the
// session. A second call finds lessonText_ empty and gives the warning, so one session is not
// counted twice.
void KochTrainer::score() {
    if (lessonText_.empty()) {
        platform::MessageBoxWarning(
            QStringLiteral("Es l\u00E4uft keine Lektion: zuerst \u201EStart\u201C dr\u00FCcken."));
        return;
    }
    player_->stop();
    const practice::Score result = practice::ScoreAnswer(lessonText_, platform::FromQString(Typed->toPlainText()));
    showScore(result);
    progress_.Record(sessionLesson_, result, practice::Today());
    saveProgress();
    // After the last lesson there is none to go on to, so passing it does not enable the button.
    NextButton->setEnabled(result.passed() && sessionLesson_ < practice::kLastLesson);
    showProgress();
    // Scored once: typing on is a new session.
    lessonText_.clear();
}

void KochTrainer::showScore(const practice::Score& result) {
    // Three rows per line, in a fixed-width font: sent, typed, and a sign
    // under each column; typed characters and signs coloured as well.
    QString html = QStringLiteral("<pre style=\"font-family: 'Liberation Mono', monospace; font-size: 12pt\">");
    // `group` is the first group end not yet placed and runs on from line to line; `start` is the
    // first column of the current line.
    std::size_t group = 0;
    std::size_t start = 0;
    const std::vector<practice::Column>& columns = result.columns;
    while (start < columns.size()) {
        // Up to the group end that keeps the line short.
        std::size_t end = columns.size();
        std::size_t lastEnd = start;
        // Adds whole groups while the line stays within 30 columns. With ends at 4, 9 and so on up
        // to 34, the first line stops after column 29, as 35 columns would be too many; the second
        // takes the rest. `lastEnd > start` in the break lets a group wider than the line stand on
        // its own, so that each pass moves on.
        for (std::size_t g = group; g < result.groupEnds.size(); ++g) {
            const std::size_t after = result.groupEnds[g] + 1;
            if (after - start > kColumnsPerLine && lastEnd > start) break;
            lastEnd = after;
            group = g + 1;
        }
        // Once the last group is placed, `end` stays at the number of columns, so columns after
        // the last group end land on this line as well.
        if (lastEnd > start && group < result.groupEnds.size()) end = lastEnd;
        // The three prefixes are each nine characters wide, or the columns below one another would
        // shift.
        QString sent = QStringLiteral("gesendet ");
        QString typed = QStringLiteral("getippt  ");
        QString marks = QStringLiteral("         ");
        std::size_t nextGroup = 0;
        while (nextGroup < result.groupEnds.size() && result.groupEnds[nextGroup] < start) ++nextGroup;
        for (std::size_t k = start; k < end; ++k) {
            const practice::Column& c = columns[k];
            const bool right = c.mark == practice::Mark::Right;
            const QString colour = right ? kRightColour : kWrongColour;
            // A zero in `sent` means that nothing was sent in this column, a zero in `typed` that
            // nothing was typed; a dash fills the gap and keeps the three rows aligned. Escaped,
            // because some characters have a meaning in HTML.
            sent += c.sent != '\0' ? Character(c.sent).toHtmlEscaped() : QStringLiteral("\u2013");
            typed += QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(colour, c.typed != '\0' ? Character(c.typed).toHtmlEscaped() : QStringLiteral("\u2013"));
            marks += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, right ? kRightSign : kWrongSign);
            if (nextGroup < result.groupEnds.size() && result.groupEnds[nextGroup] == k) {
                ++nextGroup;
                sent += QLatin1Char(' ');
                typed += QLatin1Char(' ');
                marks += QLatin1Char(' ');
            }
        }
        html += sent + QLatin1Char('\n') + typed + QLatin1Char('\n') + marks + QStringLiteral("\n\n");
        start = end;
    }
    html += QStringLiteral("</pre>");
    Result->setHtml(html);

    QString summary =
        QStringLiteral("%1 % richtig: %2 von %3 Zeichen").arg(result.percent).arg(result.right).arg(result.sent);
    QStringList faults;
    if (result.wrong > 0) faults << QStringLiteral("%1 falsch").arg(result.wrong);
    if (result.missing > 0) faults << QStringLiteral("%1 ausgelassen").arg(result.missing);
    if (result.extra > 0) faults << QStringLiteral("%1 zu viel getippt").arg(result.extra);
    if (!faults.isEmpty()) summary += QStringLiteral(" (") + faults.join(QStringLiteral(", ")) + QLatin1Char(')');
    summary += QLatin1Char('.');
    if (!result.missedMost.empty()) {
        QStringList missed;
        for (const practice::MissedCharacter& m : result.missedMost)
            missed << QStringLiteral("%1 (%2\u00D7)").arg(Character(m.character)).arg(m.misses);
        summary +=
            QStringLiteral(" Am h\u00E4ufigsten verfehlt: ") + missed.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    // The first case uses the same condition as NextButton in score(), as it tells the learner to
    // press that button; the two have to change together.
    if (result.passed() && sessionLesson_ < practice::kLastLesson)
        summary += QStringLiteral(" %1 % oder mehr: weiter mit \u201EN\u00E4chste Lektion\u201C (Lektion %2, neu: %3).")
                       .arg(practice::kPassPercent)
                       .arg(sessionLesson_ + 1)
                       .arg(Character(practice::LessonCharacters(sessionLesson_ + 1).back()));
    else if (result.passed())
        summary += QStringLiteral(" Geschafft: das ist die letzte Lektion.");
    else
        summary += QStringLiteral(" Ab %1 % geht es zur n\u00E4chsten Lektion.").arg(practice::kPassPercent);
    Summary->setText(summary);
    Status->setText(QStringLiteral("Ausgewertet."));
}

void KochTrainer::nextLesson() {
    // The lesson after the one passed; a lesson reached beyond it stays.
    progress_.Advance(sessionLesson_);
    saveProgress();
    // The list is set with the handler held off, then settingsChanged is called by hand. That way
    // it runs exactly once, also when the index was already right and Qt sends no signal.
    updating_ = true;
    Lesson->setCurrentIndex(progress_.lesson - practice::kFirstLesson);
    updating_ = false;
    settingsChanged();
    showProgress();
    Status->setText(QStringLiteral("Lektion %1: neu ist %2. \u201EStart\u201C spielt sie.")
                        .arg(progress_.lesson)
                        .arg(Character(practice::LessonCharacters(progress_.lesson).back())));
    // settingsChanged has just disabled the button that was pressed, so the focus goes to the next
    // one needed.
    StartButton->setFocus();
}

// Asks without waiting: open() returns at once, and the answer comes through `finished`. The box
// is made on the heap and deletes itself on closing, since it outlives this call.
void KochTrainer::askReset() {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Fortschritt zur\u00FCcksetzen"),
                                QStringLiteral("Den ganzen Fortschritt l\u00F6schen und mit Lektion 1 neu beginnen? "
                                               "Treffer und Fehler jedes Zeichens gehen dabei verloren."),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("ResetQuestion"));
    box->setDefaultButton(QMessageBox::No);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Zur\u00FCcksetzen"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Abbrechen"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // `this` as the context ends the connection if the window is destroyed first. The clicked
    // button is compared, so closing the box without a choice deletes nothing.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (box->clickedButton() == box->button(QMessageBox::Yes)) platform::RunGuarded([this] { resetProgress(); });
    });
    box->open();
}

// Stops the player before the progress and the session go, then saves the empty progress right
// away. settingsChanged clears the session's text; what is still on show is emptied after it.
void KochTrainer::resetProgress() {
    player_->stop();
    progress_ = {};
    saveProgress();
    updating_ = true;
    Lesson->setCurrentIndex(0);
    updating_ = false;
    settingsChanged();
    Typed->clear();
    Result->clear();
    Summary->clear();
    showProgress();
    Status->setText(QStringLiteral("Der Fortschritt ist zur\u00FCckgesetzt: es geht mit Lektion 1 los."));
}

// Without a file it returns without a word, as the constructor has already told it. After a failed
// write progress_ keeps its state in memory, and the next save tries with all of it again.
void KochTrainer::saveProgress() {
    if (!progressFile_) return;
    if (const int error = practice::SaveKochProgress(*progressFile_, progress_); error != 0)
        platform::MessageBoxWarning(QStringLiteral("Der Fortschritt kann nicht gespeichert werden: %1 (%2).")
                                        .arg(platform::ToQString(practice::QuotedPath(*progressFile_)),
                                             platform::ToQString(lettrix::FileErrorReason(error))));
}

void KochTrainer::saveRecording() {
    const QString path =
        platform::WithSuffix(platform::ChooseFileToSave(this, QStringLiteral("\u00DCbungsaufnahme speichern"),
                                                        QStringLiteral("WAV-Dateien (*.wav);;Alle Dateien (*)")),
                             QStringLiteral(".wav"));
    // Checked before a session is opened, so a cancelled dialog leaves the input and the last
    // result as they were.
    if (path.isEmpty()) return;
    // The lesson under way, or a new one, which is then the one to type.
    if (lessonText_.empty()) newSession();
    const practice::LessonSettings s = settings();
    platform::BusyCursor busy;
    if (const int error =
            lettrix::sound::SaveMorseWav(platform::FileSystemName(path), lessonText_, practice::SoundOf(s))) {
        platform::MessageBoxWarning(platform::CannotWriteMessage(path, error));
        return;
    }
    // The key beside it: the same name with ".txt".
    const QFileInfo info(path);
    // completeBaseName drops the last suffix alone: "lektion.3.wav" gets the key "lektion.3.txt".
    const QString keyPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"));
    // All parts are UTF-8: the bytes C3 B6 are the "ö", toStdString gives UTF-8, and the lesson
    // text is converted from Cp1252. The lesson comes from sessionLesson_, the one the text was
    // drawn for.
    const std::string key = "MORSE h\xC3\xB6ren lernen, " + LessonEntry(sessionLesson_).toStdString() + ": " +
                            CharactersOf(sessionLesson_).toStdString() + "\n" +
                            QStringLiteral("Tempo %1 WpM, effektiv %2 WpM, Ton %3 Hz\n\n")
                                .arg(s.wpm)
                                .arg(s.effectiveWpm)
                                .arg(s.toneHz)
                                .toStdString() +
                            lettrix::Cp1252ToUtf8(lessonText_) + "\n";
    lettrix::FileWriter file(platform::FileSystemName(keyPath));
    // Commit is reached after a successful Write. When either fails, the recording written before
    // stays, and the message names the key file.
    if (!file.Write(key) || !file.Commit()) {
        platform::MessageBoxWarning(platform::CannotWriteMessage(keyPath, file.error()));
        return;
    }
    Status->setText(QStringLiteral("Gespeichert: %1 und der Schl\u00FCssel %2.").arg(Quoted(path), Quoted(keyPath)));
}

void KochTrainer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closing a Qt window by default just hides it, and the lesson would play on. lessonText_ and the
// input are not cleared here.
void KochTrainer::closeEvent(QCloseEvent* event) {
    player_->stop();
    QWidget::closeEvent(event);
}

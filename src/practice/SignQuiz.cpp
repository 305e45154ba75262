// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/SignQuiz.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/sound/morse_sound.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Handbuch.h"
#include "platform/WindowPlacement.h"
#include "signs/SignPainter.h"
#include "sound/AudioOutput.h"

namespace practice {
namespace {

using lettrix::practice::QuizFamily;

// Runs a quiz window: startRound builds a round from the form, showQuestion redraws the window
// from that round, and answer judges one character, announces the result and goes on to the next
// sign. Typed letters, choice buttons and number keys all end in answer, so the judging stands in
// one place. showQuestion changes widgets but never the round, and may be called at any time, even
// with no round yet. playSign opens the sound output at the first Morse sound question and falls
// back to pictures when there is none. The counters answers_ and saved_ decide whether save has
// anything to write.
constexpr int kSignSize = 200;

QString Quoted(char c) { return QStringLiteral("\u201E%1\u201C").arg(signs::CharacterLabel(c)); }

// A status line: its text is also its description, which a screen reader
// reads after the name.
void ShowStatus(QLabel* label, const QString& text) {
    // Unlike announce, this raises no accessibility alert, so a change here does not interrupt the
    // learner.
    label->setText(text);
    label->setAccessibleDescription(text);
}

}  // namespace

// Qt::Window makes this a window of its own even with a parent, which still owns and deletes it.
// The widgets come first, then the connections, then the loading, which needs note_. The widget
// pointers have no initial values, so showQuestion must not run before all of them are set.
SignQuizWindow::SignQuizWindow(std::optional<std::filesystem::path> statistics, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(statistics)) {
    setObjectName(QStringLiteral("SignQuizWindow"));
    setWindowTitle(QStringLiteral("Zeichen-Quiz"));
    QWidget* content = platform::ScrollingContent(this);
    auto* layout = new QVBoxLayout(content);
    auto* form = new QFormLayout;
    // The object name is for finding the widget in code, the accessible name for screen readers.
    auto named = [](QWidget* w, const char* object, const QString& name) {
        w->setObjectName(QString::fromLatin1(object));
        w->setAccessibleName(name);
    };
    family_ = new QComboBox(this);
    named(family_, "Family", QStringLiteral("Zeichenfamilie"));
    // The items stand in the order of the enum, as startRound casts the chosen index straight back
    // to a QuizFamily.
    for (std::size_t f = 0; f < lettrix::practice::kQuizFamilies; ++f)
        family_->addItem(platform::ToQString(lettrix::practice::QuizFamilyName(static_cast<QuizFamily>(f))));
    size_ = new QComboBox(this);
    named(size_, "RoundSize", QStringLiteral("Fragen je Runde"));
    // Same order as kRoundSizes: startRound uses the index of the item, not its text.
    for (std::size_t n : lettrix::practice::kRoundSizes) size_->addItem(QString::number(n));
    characters_ = new QLineEdit(this);
    named(characters_, "Characters", QStringLiteral("Gefragte Zeichen (leer: alle)"));
    characters_->setPlaceholderText(QStringLiteral("leer: alle Zeichen der Familie"));
    mode_ = new QComboBox(this);
    named(mode_, "AnswerMode", QStringLiteral("Antwort"));
    // Index 0 is typing and index 1 is choosing; showQuestion, startRound and the shortcuts below
    // compare with these numbers, so a new mode belongs at the end.
    mode_->addItems({QStringLiteral("Zeichen tippen"), QStringLiteral("Aus vier w\u00E4hlen (Tasten 1 bis 4)")});
    form->addRow(QStringLiteral("&Familie:"), family_);
    form->addRow(QStringLiteral("Fragen je &Runde:"), size_);
    form->addRow(QStringLiteral("&Zeichen:"), characters_);
    form->addRow(QStringLiteral("&Antwort:"), mode_);
    layout->addLayout(form);
    start_ = new QPushButton(QStringLiteral("Runde &beginnen"), this);
    named(start_, "Start", QStringLiteral("Runde beginnen"));
    layout->addWidget(start_);

    sign_ = new QLabel(this);
    named(sign_, "Sign", QStringLiteral("Zeichen"));
    sign_->setFixedSize(kSignSize, kSignSize);
    sign_->setAlignment(Qt::AlignCenter);
    layout->addWidget(sign_, 0, Qt::AlignHCenter);
    play_ = new QPushButton(QStringLiteral("&Nochmals abspielen"), this);
    named(play_, "Play", QStringLiteral("Nochmals abspielen"));
    layout->addWidget(play_);

    typed_ = new QLineEdit(this);
    named(typed_, "Typed", QStringLiteral("Antwort tippen"));
    typed_->setPlaceholderText(QStringLiteral("Zeichen tippen"));
    layout->addWidget(typed_);
    auto* choiceRow = new QHBoxLayout;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        choices_[i] = new QPushButton(this);
        choices_[i]->setObjectName(QStringLiteral("Choice%1").arg(i + 1));
        choiceRow->addWidget(choices_[i]);
        // The button looks its character up at the moment of the click, so it needs no new
        // connection for each question. The size check covers a question with fewer choices than
        // buttons.
        connect(choices_[i], &QPushButton::clicked, this, [this, i] {
            if (round_ && !round_->done() && i < round_->choices().size()) answer(round_->choices()[i]);
        });
        // Key_1 to Key_4 follow one another, so i = 2 gives Key_3. The shortcut works in the whole
        // window, whatever has the focus; left on while typing, it would take the digits 1 to 4
        // away from the answer field.
        auto* key = new QShortcut(QKeySequence(Qt::Key_1 + static_cast<int>(i)), this);
        key->setObjectName(QStringLiteral("ChoiceKey%1").arg(i + 1));
        // Going through click() means that a disabled button ignores its key too.
        connect(key, &QShortcut::activated, choices_[i], &QPushButton::click);
        connect(mode_, &QComboBox::currentIndexChanged, key, [key](int mode) { key->setEnabled(mode == 1); });
        // The box already stands at index 0 and sends no signal for it, so the starting state is
        // set by hand.
        key->setEnabled(false);
    }
    layout->addLayout(choiceRow);

    feedback_ = new QLabel(this);
    named(feedback_, "Feedback", QStringLiteral("R\u00FCckmeldung"));
    feedback_->setWordWrap(true);
    score_ = new QLabel(this);
    named(score_, "Score", QStringLiteral("Stand"));
    note_ = new QLabel(this);
    named(note_, "Note", QStringLiteral("Hinweis"));
    note_->setWordWrap(true);
    layout->addWidget(feedback_);
    layout->addWidget(score_);
    layout->addWidget(note_);
    auto* close = new QPushButton(QStringLiteral("S&chlie\u00DFen"), this);
    named(close, "CloseButton", QStringLiteral("Schlie\u00DFen"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    connect(start_, &QPushButton::clicked, this, &SignQuizWindow::startRound);
    connect(play_, &QPushButton::clicked, this, &SignQuizWindow::playSign);
    // textEdited comes only from the user's edits, so the clear() below does not call this again.
    // Only the last character counts, and the field is emptied before the answer is judged, ready
    // for the next one.
    connect(typed_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty()) return;
        const lettrix::Text bytes = platform::FromQString(text.right(1));
        typed_->clear();
        if (!bytes.empty()) answer(bytes[0]);
    });
    // Changing the mode during a round keeps the question and only swaps the field for the buttons
    // or back.
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] { showQuestion(); });

    if (file_) {
        switch (lettrix::practice::LoadQuizStatistics(*file_, statistics_)) {
            case lettrix::practice::LoadResult::Loaded: break;
            case lettrix::practice::LoadResult::Missing:
                ShowStatus(note_, QStringLiteral("Noch keine Statistik: sie beginnt mit dieser Runde."));
                // Lets the first successful save clear this note.
                noteOnStatistics_ = true;
                break;
            case lettrix::practice::LoadResult::Damaged:
                ShowStatus(note_, QStringLiteral("Die Statistik \u201E%1\u201C war besch\u00E4digt und beginnt neu.")
                                      .arg(QString::fromStdString(file_->string())));
                noteOnStatistics_ = true;
                platform::MessageBoxWarning(note_->text());
                break;
        }
    } else {
        // noteOnStatistics_ stays false here, and save returns at once without a file, so saving
        // never clears this note.
        ShowStatus(note_, QStringLiteral("Kein Datenordner: die Statistik gilt nur bis zum Schlie\u00DFen."));
    }
    platform::AddHandbuchKey(this, QStringLiteral("ueben.html"));
    showQuestion();
    platform::FitToScreen(this, content);
}

SignQuizWindow::~SignQuizWindow() {
    // There is no output until a Morse sound question has been played.
    if (output_) output_->stop();
    // Closed with the main window: what was answered is kept, quietly.
    save(false);
}

void SignQuizWindow::keyPressEvent(QKeyEvent* event) {
    // close() leads to closeEvent, so leaving by Escape saves as well.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SignQuizWindow::closeEvent(QCloseEvent* event) {
    // If this succeeds, saved_ equals answers_ and the save in the destructor does nothing; if it
    // fails, the destructor tries once more without a warning.
    save(true);
    QWidget::closeEvent(event);
}

void SignQuizWindow::startRound() {
    lettrix::practice::QuizSettings settings;
    settings.family = static_cast<QuizFamily>(family_->currentIndex());
    settings.questions = lettrix::practice::kRoundSizes[static_cast<std::size_t>(size_->currentIndex())];
    settings.characters = platform::FromQString(characters_->text());
    // A seed that was set stays in seed_ and serves later rounds as well.
    settings.seed = seed_ ? *seed_ : QRandomGenerator::global()->generate64();
    // This only picks the notice; the characters go to the round unchanged. The other branch
    // clears what the last round left in the feedback line.
    if (!settings.characters.empty() &&
        lettrix::practice::QuizCharactersOf(settings.family, settings.characters).empty())
        announce(QStringLiteral("Keines der Zeichen hat ein Zeichen in dieser Familie: es werden alle gefragt."));
    else
        announce(QString());
    round_ = std::make_unique<lettrix::practice::QuizRound>(settings, statistics_);
    // Must come before the setFocus below: it enables the answer field or buttons, and a disabled
    // widget takes no focus.
    showQuestion();
    playSign();
    (mode_->currentIndex() == 0 ? static_cast<QWidget*>(typed_) : static_cast<QWidget*>(choices_[0]))->setFocus();
}

void SignQuizWindow::answer(char c) {
    if (!round_ || round_->done()) return;
    // Read before Answer, which moves the round on: afterwards current() is no longer the
    // character just judged.
    const char asked = round_->current();
    const bool right = round_->Answer(c);
    ++answers_;
    // The two-argument arg fills both places in one pass, so a percent sign in the first label
    // cannot be taken for a place to fill.
    QString text = right ? QStringLiteral("Richtig: %1.").arg(Quoted(asked))
                         : QStringLiteral("Falsch: das war %1, nicht %2.")
                               .arg(Quoted(asked), Quoted(lettrix::practice::QuizCapital(c)));
    if (round_->done()) {
        // Multiplied before dividing, as whole numbers would otherwise give 0; the rest is cut
        // off, so 2 of 3 gives 200 / 3 = 66.
        const std::size_t percent = round_->right() * 100 / round_->questions();
        text += QStringLiteral(" Runde beendet: %1 von %2 richtig (%3 %).")
                    .arg(round_->right())
                    .arg(round_->questions())
                    .arg(percent);
        save(true);
    }
    announce(text);
    showQuestion();
    if (!round_->done()) playSign();
}

void SignQuizWindow::showQuestion() {
    const bool running = round_ && !round_->done();
    const bool choosing = mode_->currentIndex() == 1;
    // Flags only fills the variable while there is no round; nothing shown depends on it then.
    const auto family = round_ ? round_->family() : QuizFamily::Flags;
    typed_->setVisible(!choosing);
    typed_->setEnabled(running);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        QPushButton* b = choices_[i];
        b->setVisible(choosing);
        // running is tested first because round_ may be null. Buttons beyond the choices on offer
        // keep their number but are disabled.
        const bool has = running && i < round_->choices().size();
        b->setEnabled(has);
        const QString label = has ? signs::CharacterLabel(round_->choices()[i]) : QString();
        b->setText(has ? QStringLiteral("%1: %2").arg(i + 1).arg(label) : QStringLiteral("%1").arg(i + 1));
        b->setAccessibleName(has ? QStringLiteral("Wahl %1: %2").arg(i + 1).arg(label)
                                 : QStringLiteral("Wahl %1").arg(i + 1));
    }
    play_->setVisible(running && family == QuizFamily::MorseSound);
    if (!running) {
        sign_->setPixmap(QPixmap());
        sign_->setText(round_ ? QStringLiteral("Runde beendet")
                              : QStringLiteral("\u201ERunde beginnen\u201C dr\u00FCcken"));
        sign_->setAccessibleDescription(sign_->text());
    } else {
        // Without a sample rate a Morse sound question is drawn instead, so the round can go on
        // without a sound device.
        const bool picture = family != QuizFamily::MorseSound || sampleRate_ == 0;
        if (picture) {
            sign_->setPixmap(QPixmap::fromImage(
                signs::DrawSign(lettrix::practice::QuizPictureFamily(family), round_->current(), kSignSize, false)));
        } else {
            sign_->setPixmap(QPixmap());
            sign_->setText(QStringLiteral("\u266A"));
        }
        // Gives the number of the question and not its character, which would tell a screen reader
        // user the answer.
        sign_->setAccessibleDescription(
            QStringLiteral("Frage %1 von %2").arg(round_->asked() + 1).arg(round_->questions()));
    }
    if (round_) {
        // The min keeps the finished round in range: with 10 questions and 10 asked it shows
        // min(11, 10) = 10.
        ShowStatus(score_, QStringLiteral("Frage %1 von %2, %3 richtig. Bisher in %4: %5 richtig, %6 falsch.")
                               .arg(std::min(round_->asked() + 1, round_->questions()))
                               .arg(round_->questions())
                               .arg(round_->right())
                               .arg(platform::ToQString(lettrix::practice::QuizFamilyName(family)))
                               .arg(statistics_.Total(family).right)
                               .arg(statistics_.Total(family).wrong));
    }
}

void SignQuizWindow::playSign() {
    if (!round_ || round_->done() || round_->family() != QuizFamily::MorseSound) return;
    // The device is looked for once per window; a failed try is not repeated in later rounds.
    if (!soundChecked_) {
        soundChecked_ = true;
        output_ = platform::CreateAudioOutput();
        sampleRate_ = output_->open();
        if (sampleRate_ == 0) {
            ShowStatus(note_, QStringLiteral("Kein Tonger\u00E4t gefunden: das MORSE-Zeichen wird als Bild gezeigt."));
            // The note now speaks of the sound device, so a later save must not clear it.
            noteOnStatistics_ = false;
            showQuestion();
        }
    }
    if (sampleRate_ == 0) return;
    lettrix::sound::MorseSoundSettings settings;
    settings.sampleRate = sampleRate_;
    struct Playback {
        lettrix::Text text;
        std::unique_ptr<lettrix::sound::MorseSoundGenerator> generator;
    };
    // The callback shares ownership of the playback, so text and generator live as long as the
    // output holds the callback. text is declared before generator and so outlives it.
    auto playback = std::make_shared<Playback>();
    playback->text = lettrix::Text(1, round_->current());
    playback->generator = std::make_unique<lettrix::sound::MorseSoundGenerator>(playback->text, settings);
    output_->stop();
    output_->play([playback](std::int16_t* out, std::size_t count) { return playback->generator->Fill(out, count); });
    // At the first sound question startRound called showQuestion while sampleRate_ was still 0,
    // which set the picture of the sign; this call replaces it with the note symbol.
    showQuestion();
}

void SignQuizWindow::save(bool warn) {
    // Counting answers avoids writing an unchanged file. After a failure saved_ stays behind, so
    // the next call tries again.
    if (!file_ || !round_ || saved_ == answers_) return;
    const lettrix::Text error = lettrix::practice::SaveQuizStatistics(*file_, statistics_);
    if (error.empty()) {
        saved_ = answers_;
        // "Noch keine Statistik" or "war beschädigt" is past now.
        if (noteOnStatistics_) ShowStatus(note_, QString());
        noteOnStatistics_ = false;
    }
    if (!error.empty() && warn)
        platform::MessageBoxWarning(QStringLiteral("Die Statistik \u201E%1\u201C l\u00E4sst sich nicht speichern: %2.")
                                        .arg(QString::fromStdString(file_->string()), platform::ToQString(error)));
}

void SignQuizWindow::announce(const QString& text) {
    // The text is set first because heightForWidth below measures it.
    feedback_->setText(text);
    // Room for two lines at least (the end of a round adds its result to
    // the answer), and for all it takes at this width: a window's layout
    // does not make room for a label's wrapped lines by itself.
    feedback_->setMinimumHeight(std::max(2 * feedback_->fontMetrics().lineSpacing() + 2 * feedback_->margin(),
                                         feedback_->heightForWidth(feedback_->width())));
    // Set before the alert is sent, so that a screen reader asking for the description finds the
    // new text. The alert lets it be read while the focus stays on the answer.
    feedback_->setAccessibleDescription(text);
    QAccessibleEvent event(feedback_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

}  // namespace practice

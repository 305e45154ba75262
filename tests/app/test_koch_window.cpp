// SPDX-License-Identifier: GPL-3.0-or-later
// "Üben" → "MORSE hören lernen…": the Koch trainer, driven by keys, with the
// sound output replaced (no device, or a stub that plays) and the user's
// data folder in a temporary folder.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "app_fixture.h"
#include "core/cp1252.h"
#include "core/practice/koch.h"
#include "platform/Encoding.h"
#include "platform/FileDialogs.h"
#include "practice/KochTrainer.h"
#include "sound/AudioOutput.h"
#include "sound/MorsePlayer.h"

using lettrix::Text;

namespace {

// A sound output that plays nothing: no device (rate 0), or one that takes
// the samples and holds them until stopped.
class StubOutput : public platform::AudioOutput {
public:
    explicit StubOutput(int rate) : rate_(rate) {}
    int open() override { return rate_; }
    void play(platform::SampleSource source) override { source_ = std::move(source); }
    void stop() override {
        if (!source_) return;
        source_ = nullptr;
        emit finished();
    }
    bool playing() const override { return static_cast<bool>(source_); }

private:
    int rate_;
    platform::SampleSource source_;
};

// The program's windows with the data folder in a temporary folder.
class KochFixture : public AppFixture {
public:
    explicit KochFixture(int rate = 0) {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        old_ = platform::SetAudioOutputFactory([rate] { return std::make_unique<StubOutput>(rate); });
    }
    ~KochFixture() {
        form2.reset();
        form1.reset();
        platform::SetAudioOutputFactory(old_);
    }
    QString progressFile() const { return data.filePath(QStringLiteral("lettrix/koch-fortschritt.txt")); }
    QByteArray progress() const {
        QFile file(progressFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // "Üben" by Alt+Ü, the entry by its letter.
    KochTrainer* openByKeys() {
        form1->activateWindow();
        if (!QTest::qWaitForWindowActive(form1.get())) return nullptr;
        QTest::keyClick(form1->windowHandle(), Qt::Key_Udiaeresis, Qt::AltModifier);
        if (!QTest::qWaitFor([this] { return form1->MenuPractice->isVisible(); })) return nullptr;
        QTest::keyClick(form1->MenuPractice, Qt::Key_H);
        if (!QTest::qWaitFor([this] { return form1->Koch != nullptr && form1->Koch->isVisible(); })) return nullptr;
        return QTest::qWaitForWindowActive(form1->Koch) ? form1->Koch : nullptr;
    }

    QTemporaryDir data;

private:
    platform::AudioOutputFactory old_;
};

// The window's texts that speak to the learner as "du": the program says
// "Sie" everywhere.
QString InformalTexts(const QWidget* window) {
    static const QRegularExpression informal(QStringLiteral("\\b(du|dich|dir|dein\\w*|tippe|kannst|h\u00F6rst)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        QStringList texts{w->accessibleName(), w->toolTip()};
        if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        for (const QString& text : texts)
            if (informal.match(text).hasMatch()) found << text;
    }
    return found.join(QLatin1Char('\n'));
}

}  // namespace

class TestKochWindow : public QObject {
    Q_OBJECT
private slots:
    void typedAnswerScoredWithoutSoundDevice();
    void playsAndSavesTheRecordingWithItsKey();
    void damagedProgressStartsAfreshAndResetAsksFirst();
    void fitsTheScreen();
};

// Without a sound device the learner is told so and can still type; the
// answer, one character left out and one mistyped, is aligned and scored,
// the progress kept, and 90 % offers the next lesson.
void TestKochWindow::typedAnswerScoredWithoutSoundDevice() {
    KochFixture app;
    KochTrainer* koch = app.openByKeys();
    QVERIFY(koch != nullptr);
    QCOMPARE(koch->Lesson->currentIndex(), 0);
    QCOMPARE(koch->Characters->text(), QStringLiteral("K M \u2013 neu: M"));
    QVERIFY(app.warnings.messages.isEmpty());  // a first start: a greeting, no warning
    QVERIFY(koch->Status->text().startsWith(QStringLiteral("Willkommen!")));
    QVERIFY2(InformalTexts(koch).isEmpty(), qPrintable(InformalTexts(koch)));

    // Tab visits every control once and comes back; each has a name.
    koch->Lesson->setFocus();
    QList<QWidget*> visited;
    for (QWidget* w = koch->Lesson; visited.size() < 40;) {
        visited << w;
        const auto* label = qobject_cast<QLabel*>(w);
        QVERIFY2(!w->accessibleName().isEmpty() || (label != nullptr && !label->text().isEmpty()),
                 qPrintable(w->objectName()));
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (w == koch->Lesson) break;
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(koch->Lesson));
    for (QWidget* w : std::initializer_list<QWidget*>{koch->Wpm, koch->EffectiveWpm, koch->Tone, koch->Minutes,
                                                      koch->StartButton, koch->SaveButton, koch->Typed,
                                                      koch->ScoreButton, koch->ResetButton, koch->Result})
        QVERIFY2(visited.count(w) == 1, qPrintable(w->objectName()));

    // No box to dismiss: the note stands in the window, once, however often
    // "Start" is pressed.
    for (int i = 0; i < 2; ++i) {
        koch->StartButton->setFocus();
        QTest::keyClick(koch->StartButton, Qt::Key_Space);
    }
    QVERIFY2(app.warnings.messages.isEmpty(), qPrintable(app.warnings.messages.join(QLatin1Char('\n'))));
    QCOMPARE(koch->Status->text().count(QStringLiteral("Tonausgabeger\u00E4t")), 1);
    QVERIFY(koch->Status->text().contains(QStringLiteral("trotzdem")));
    QVERIFY2(InformalTexts(koch).isEmpty(), qPrintable(InformalTexts(koch)));
    QCOMPARE(QApplication::focusWidget(), koch->Typed);

    // Typed in small letters with a space after each group and a line break
    // after the fourth, the first character of the second group left out,
    // one character mistyped. Spaces and line breaks are not counted.
    const Text sent = koch->lessonText();
    QVERIFY(sent.size() > 60);
    std::size_t letters = 0;
    for (const char c : sent) letters += c != ' ' ? 1 : 0;
    Text typed = sent;
    typed.erase(6, 1);
    typed[0] = typed[0] == 'K' ? 'M' : 'K';
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto keys = [&](std::size_t from, std::size_t to) {
        QTest::keyClicks(koch->Typed, QString::fromLatin1(typed.data() + from, static_cast<qsizetype>(to - from)));
    };
    keys(0, 23);
    QTest::keyClick(koch->Typed, Qt::Key_Return);
    keys(23, typed.size());
    QCOMPARE(koch->Typed->document()->blockCount(), 2);
    QCOMPARE(koch->TypedCount->text(), QStringLiteral("%1 Zeichen getippt").arg(letters - 1));
    QTest::keyClick(koch->Typed, Qt::Key_Return, Qt::ControlModifier);

    const int percent = static_cast<int>((letters - 2) * 100 / letters);
    QVERIFY(
        koch->Summary->text().startsWith(QStringLiteral("%1 % richtig: %2 von %3 Zeichen (1 falsch, 1 ausgelassen).")
                                             .arg(percent)
                                             .arg(letters - 2)
                                             .arg(letters)));
    QVERIFY(koch->Summary->text().contains(QStringLiteral("Am h\u00E4ufigsten verfehlt:")));
    // Right and wrong in colour and by a sign.
    const QString result = koch->Result->toHtml();
    QVERIFY(result.contains(QStringLiteral("\u2717")) && result.contains(QStringLiteral("\u2713")));
    QVERIFY(result.contains(QStringLiteral("#b00000")) && result.contains(QStringLiteral("#006400")));
    QCOMPARE(koch->Result->toPlainText().count(QStringLiteral("\u2717")), 2);

    QVERIFY(percent >= 90);
    QVERIFY(koch->NextButton->isEnabled());
    const QByteArray progress = app.progress();
    QVERIFY2(progress.contains("lektion 1\n"), progress.constData());
    QVERIFY(progress.contains(
        QStringLiteral("sitzung %1 1 %2\n").arg(QDate::currentDate().toString(Qt::ISODate)).arg(percent).toLatin1()));

    // A button's letter clicks it as the mouse does, a moment later.
    QTest::keyClick(koch->windowHandle(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(koch->Lesson->currentIndex(), 1);
    QCOMPARE(koch->Characters->text(), QStringLiteral("K M R \u2013 neu: R"));
    QVERIFY(!koch->NextButton->isEnabled());
    QVERIFY(app.progress().contains("lektion 2\n"));
}

// With a device, "Start" plays and becomes "Anhalten"; the settings wait.
// The recording of the session goes to a WAV file, its key beside it.
void TestKochWindow::playsAndSavesTheRecordingWithItsKey() {
    KochFixture app(44100);
    KochTrainer* koch = app.openByKeys();
    QVERIFY(koch != nullptr);
    koch->Wpm->setValue(25);
    koch->StartButton->setFocus();
    QTest::keyClick(koch->StartButton, Qt::Key_Space);
    QVERIFY(koch->player()->playing());
    QCOMPARE(koch->StartButton->text(), QStringLiteral("&Anhalten"));
    QVERIFY(!koch->Lesson->isEnabled() && !koch->Wpm->isEnabled() && !koch->SaveButton->isEnabled());
    QCOMPARE(koch->player()->settings().wpm, 25);
    // The effective speed followed: no Farnsworth spacing unless set below.
    QCOMPARE(koch->EffectiveWpm->value(), 25);
    QCOMPARE(koch->player()->settings().farnsworthWpm, 0);
    QVERIFY2(InformalTexts(koch).isEmpty(), qPrintable(InformalTexts(koch)));
    QTest::keyClick(koch->windowHandle(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(!koch->player()->playing());
    QCOMPARE(koch->StartButton->text(), QStringLiteral("&Start"));
    QVERIFY(koch->Lesson->isEnabled() && koch->SaveButton->isEnabled());
    QVERIFY(koch->Status->text().contains(QStringLiteral("zu Ende")));
    QVERIFY2(InformalTexts(koch).isEmpty(), qPrintable(InformalTexts(koch)));

    const Text sent = koch->lessonText();
    FixedChooser chooser;
    chooser.path = app.data.filePath(QStringLiteral("lektion"));
    platform::FileChooser* old = platform::SetFileChooser(&chooser);
    QTest::keyClick(koch->windowHandle(), Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(koch->Status->text().startsWith(QStringLiteral("Gespeichert")));
    platform::SetFileChooser(old);
    QVERIFY(app.warnings.messages.isEmpty());
    QCOMPARE(koch->lessonText(), sent);  // the session under way
    QFile wav(app.data.filePath(QStringLiteral("lektion.wav")));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    QVERIFY(wav.read(4) == "RIFF");
    QFile key(app.data.filePath(QStringLiteral("lektion.txt")));
    QVERIFY(key.open(QIODevice::ReadOnly));
    QVERIFY(key.readAll().contains(QByteArray::fromStdString(lettrix::Cp1252ToUtf8(sent))));
}

// A damaged progress file: a note, lesson 1, and the file replaced at the
// next save. "Fortschritt zurücksetzen…" asks before it clears anything.
void TestKochWindow::damagedProgressStartsAfreshAndResetAsksFirst() {
    KochFixture app;
    QDir().mkpath(app.data.filePath(QStringLiteral("lettrix")));
    {
        QFile file(app.progressFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("lettrix-koch-fortschritt 1\nlektion 7\nzeichen K viele 3\n");
    }
    KochTrainer* koch = app.openByKeys();
    QVERIFY(koch != nullptr);
    QCOMPARE(app.warnings.messages.size(), 1);
    QVERIFY(app.warnings.messages[0].contains(QStringLiteral("besch\u00E4digt")));
    QCOMPARE(koch->Lesson->currentIndex(), 0);

    // A good file: lesson 7 reached.
    {
        QFile file(app.progressFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("lettrix-koch-fortschritt 1\nlektion 7\nzeichen K 10 3\n");
    }
    delete app.form1->Koch;
    app.form1->Koch = nullptr;
    koch = app.openByKeys();
    QVERIFY(koch != nullptr);
    QCOMPARE(koch->Lesson->currentIndex(), 6);

    auto answer = [&](QMessageBox::StandardButton which) {
        koch->ResetButton->setFocus();
        QTest::keyClick(koch->ResetButton, Qt::Key_Space);
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = koch->findChild<QMessageBox*>(QStringLiteral("ResetQuestion"))) != nullptr &&
                    box->isVisible());
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box->button(which), Qt::Key_Space);
        QTRY_VERIFY(koch->findChild<QMessageBox*>(QStringLiteral("ResetQuestion")) == nullptr);
    };
    answer(QMessageBox::No);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(koch->Lesson->currentIndex(), 6);
    QVERIFY(app.progress().contains("lektion 7\n"));
    answer(QMessageBox::Yes);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(koch->Lesson->currentIndex(), 0);
    QCOMPARE(koch->progress().tallies[static_cast<unsigned char>('K')].hits, 0u);
    QVERIFY(app.progress().contains("lektion 1\n"));
    QVERIFY(!app.progress().contains("zeichen"));
}

// The window fits the screen it opens on, a laptop's at double size too:
// the controls scroll where the window is too small for them, and the
// result and the lesson reached can be brought into sight. On a screen with
// room for everything nothing scrolls.
void TestKochWindow::fitsTheScreen() {
    KochFixture app;
    KochTrainer* koch = app.openByKeys();
    QVERIFY(koch != nullptr);
    const QRect available = koch->screen()->availableGeometry();
    // The offscreen platform draws no frame: the title bar's room is left
    // above the window all the same.
    const QMargins frame = koch->frameGeometry().size() == koch->size() ? QMargins(0, 20, 0, 0) : QMargins();
    const QRect window = koch->frameGeometry().marginsAdded(frame);
    QVERIFY2(available.contains(window), qPrintable(QStringLiteral("%1 x %2 at %3, %4 on %5 x %6")
                                                        .arg(window.width())
                                                        .arg(window.height())
                                                        .arg(window.x())
                                                        .arg(window.y())
                                                        .arg(available.width())
                                                        .arg(available.height())));
    auto* scroll = koch->findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    if (scroll->widget()->sizeHint().height() + frame.top() <= available.height())
        QVERIFY(!scroll->verticalScrollBar()->isVisible());

    koch->StartButton->setFocus();
    QTest::keyClick(koch->StartButton, Qt::Key_Space);
    QTest::keyClicks(koch->Typed, QStringLiteral("km"));
    QTest::keyClick(koch->Typed, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(koch->Summary->text().contains(QStringLiteral("% richtig")));
    const auto inSight = [koch](const QWidget* w) {
        return koch->rect().contains(QRect(w->mapTo(koch, QPoint(0, 0)), w->size()));
    };
    // Tab to the result scrolls it into sight.
    for (int i = 0; i < 20 && QApplication::focusWidget() != koch->Result; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), koch->Result);
    QVERIFY(koch->rect().contains(koch->Result->mapTo(koch, QPoint(0, 0))));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QVERIFY(inSight(koch->ProgressLabel));
    QVERIFY(koch->ProgressLabel->text().startsWith(QStringLiteral("Erreicht:")));
}

QTEST_MAIN(TestKochWindow)
#include "test_koch_window.moc"

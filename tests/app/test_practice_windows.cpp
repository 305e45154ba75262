// SPDX-License-Identifier: GPL-3.0-or-later
// The "Üben" menu: sending practice keyed with the space bar, and the sign
// quiz answered by keys 1-4 and by typing, with its statistics file.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app_fixture.h"
#include "practice/SendingPractice.h"
#include "practice/SignQuiz.h"
#include "sound/AudioOutput.h"

namespace {

// No sound device: the windows say so and work silently.
class SilentOutput : public platform::AudioOutput {
public:
    int open() override { return 0; }
    void play(platform::SampleSource) override {}
    void stop() override {}
    bool playing() const override { return false; }
};

// What a screen reader reads of a control: its name and description.
QString Spoken(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i->text(QAccessible::Name) + QLatin1Char(' ') + i->text(QAccessible::Description);
}

// Each status line's text is read out, not only its name.
void VerifyStatusesSpoken(QWidget* window, const QStringList& names) {
    for (const QString& name : names) {
        FIND_CHILD(QLabel, label, window, name);
        QVERIFY2(!label->text().isEmpty(), qPrintable(name));
        QVERIFY2(Spoken(label).contains(label->text()), qPrintable(name + QStringLiteral(": ") + Spoken(label)));
    }
}

// Esc closes the window from each of its controls, and so does "Schließen"
// by its letter (Alt+C, no other control's).
void VerifyClosesByKeys(QWidget* window) {
    FIND_CHILD(QPushButton, close, window, QStringLiteral("CloseButton"));
    QCOMPARE(close->accessibleName(), QStringLiteral("Schlie\u00DFen"));
    QList<QWidget*> controls;
    for (auto* w : window->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled()) controls << w;
    QVERIFY(controls.size() > 3);
    for (QWidget* w : controls) {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY2(!window->isVisible(), qPrintable(w->objectName() + QStringLiteral(" ") + w->accessibleName()));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::AltModifier);  // an animated click
    QTRY_VERIFY(!window->isVisible());
}

}  // namespace

class PracticeWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::SetAudioOutputFactory([] { return std::make_unique<SilentOutput>(); });
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    }

    void spaceBarKeysLettersThatAppearAsKeyed() {
        AppFixture app;
        FIND_CHILD(QAction, open, app.form1.get(), QStringLiteral("ActionSendingPractice"));
        open->trigger();
        auto* window = app.form1->findChild<practice::SendingPracticeWindow*>();
        QVERIFY(window != nullptr);
        FIND_CHILD(QWidget, key, window, QStringLiteral("KeyArea"));
        FIND_CHILD(QPlainTextEdit, read, window, QStringLiteral("ReadText"));
        FIND_CHILD(QLabel, verdict, window, QStringLiteral("Verdict"));
        FIND_CHILD(QLabel, note, window, QStringLiteral("SoundNote"));
        QVERIFY(!note->isHidden());
        QCOMPARE(key->accessibleName(), QStringLiteral("MORSE-Taste"));

        // "K" (-.-) at 12 wpm on a clock the test moves; the window's own
        // timer shows the letter once the pause after its last mark is long
        // enough, without another key.
        double now = 0;
        window->setClock([&now] { return now; });
        const double unit = 0.1;
        const double marks[] = {3, 1, 3};
        for (double m : marks) {
            QTest::keyPress(key, Qt::Key_Space);
            now += m * unit;
            QTest::keyRelease(key, Qt::Key_Space);
            now += unit;
            window->tick();
        }
        QCOMPARE(read->toPlainText(), QString());
        now += 0.5 * unit;  // 1.5 dots after the last mark
        QTRY_COMPARE(read->toPlainText(), QStringLiteral("K"));
        // And "M" after a pause between letters.
        now += 1.5 * unit;
        for (double m : {3.0, 3.0}) {
            QTest::keyPress(key, Qt::Key_Space);
            now += m * unit;
            QTest::keyRelease(key, Qt::Key_Space);
            now += unit;
            window->tick();
        }
        now += unit;
        QTRY_COMPARE(read->toPlainText(), QStringLiteral("KM"));
        QVERIFY2(verdict->text().contains(QStringLiteral("Tempo")), qPrintable(verdict->text()));
        VerifyStatusesSpoken(window, {QStringLiteral("SoundNote"), QStringLiteral("Verdict")});
        // The verdict is where Tab goes.
        key->setFocus();
        for (int i = 0; i < 10 && QApplication::focusWidget() != verdict; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(verdict));
        VerifyClosesByKeys(window);
    }

    // At twice the scale a 1366 x 768 screen has 683 x 384 of room: each
    // window fits it, and Tab brings its last control into sight (the
    // verdict of the sending practice, the quiz's "Schließen").
    void windowsFitASmallScreen() {
        AppFixture app;
        practice::SendingPracticeWindow sending;
        practice::SignQuizWindow quiz(std::nullopt);
        const struct {
            QWidget* window;
            const char* first;
            const char* last;
        } windows[] = {{&sending, "KeyArea", "Verdict"}, {&quiz, "Family", "CloseButton"}};
        const QSize room(683, 384 - 30);
        for (const auto& w : windows) {
            w.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.window));
            const QSize least = w.window->minimumSizeHint().expandedTo(w.window->minimumSize());
            QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(w.last).arg(least.width()).arg(least.height())));
            w.window->resize(room);
            QTRY_COMPARE(w.window->size(), room);
            FIND_CHILD(QWidget, first, w.window, QString::fromLatin1(w.first));
            FIND_CHILD(QWidget, last, w.window, QString::fromLatin1(w.last));
            first->setFocus();
            for (int i = 0; i < 30 && QApplication::focusWidget() != last; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), last);
            const QRect inWindow(QPoint(0, 0), w.window->size());
            QVERIFY(inWindow.contains(QRect(last->mapTo(w.window, QPoint(0, 0)), last->size())));
        }
        FIND_CHILD(QWidget, picture, &sending, QStringLiteral("TimingPicture"));
        QVERIFY(picture->height() <= room.height());
    }

    void quizIsAnsweredByKeysOneToFourAndByTyping() {
        AppFixture app;
        FIND_CHILD(QAction, open, app.form1.get(), QStringLiteral("ActionSignQuiz"));
        open->trigger();
        auto* window = app.form1->findChild<practice::SignQuizWindow*>();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(window));
        FIND_CHILD(QComboBox, family, window, QStringLiteral("Family"));
        FIND_CHILD(QComboBox, mode, window, QStringLiteral("AnswerMode"));
        FIND_CHILD(QLineEdit, characters, window, QStringLiteral("Characters"));
        FIND_CHILD(QPushButton, start, window, QStringLiteral("Start"));
        FIND_CHILD(QLineEdit, typed, window, QStringLiteral("Typed"));
        FIND_CHILD(QLabel, feedback, window, QStringLiteral("Feedback"));
        FIND_CHILD(QLabel, note, window, QStringLiteral("Note"));
        QVERIFY2(note->text().contains(QStringLiteral("Noch keine Statistik")), qPrintable(note->text()));
        for (auto* w : window->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus && !w->objectName().isEmpty() && w->isVisibleTo(window))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));

        // Typed: Braille on K and M, small letters as capitals.
        family->setCurrentIndex(2);
        QTest::keyClicks(characters, QStringLiteral("km"));
        window->setSeed(3);
        AppFixture::click(start);
        const auto* round = window->round();
        QVERIFY(round != nullptr);
        QVERIFY(typed->hasFocus());
        const char first = round->current();
        QTest::keyClick(typed, static_cast<char>(std::tolower(first)));
        QCOMPARE(round->right(), std::size_t{1});
        QVERIFY2(feedback->text().startsWith(QStringLiteral("Richtig")), qPrintable(feedback->text()));
        const char second = round->current();
        QTest::keyClick(typed, second == 'K' ? 'm' : 'k');
        QCOMPARE(round->asked(), std::size_t{2});
        QCOMPARE(round->right(), std::size_t{1});
        QCOMPARE(feedback->text(), QStringLiteral("Falsch: das war \u201E%1\u201C, nicht \u201E%2\u201C.")
                                       .arg(QChar(second), QChar(second == 'K' ? 'M' : 'K')));

        // Four choices, keys 1-4: the key of the right one, then a wrong one.
        mode->setCurrentIndex(1);
        characters->clear();
        family->setCurrentIndex(0);
        AppFixture::click(start);
        round = window->round();
        QVERIFY(!typed->isVisible());
        const auto rightKey = [&] {
            const auto& choices = round->choices();
            return Qt::Key_1 +
                   static_cast<int>(std::find(choices.begin(), choices.end(), round->current()) - choices.begin());
        };
        QTest::keyClick(window, static_cast<Qt::Key>(rightKey()));
        QCOMPARE(round->right(), std::size_t{1});
        const int wrong = rightKey() == Qt::Key_1 ? Qt::Key_2 : Qt::Key_1;
        QTest::keyClick(window, static_cast<Qt::Key>(wrong));
        QCOMPARE(round->asked(), std::size_t{2});
        QCOMPARE(round->right(), std::size_t{1});
        QVERIFY(feedback->text().startsWith(QStringLiteral("Falsch")));
        // In a larger font, as on the desktop, the end of the round wraps.
        QFont large = window->font();
        large.setPointSizeF(large.pointSizeF() * 1.6);
        window->setFont(large);
        while (!round->done()) QTest::keyClick(window, static_cast<Qt::Key>(rightKey()));
        QVERIFY2(feedback->text().contains(QStringLiteral("Runde beendet: 9 von 10 richtig (90 %)")),
                 qPrintable(feedback->text()));
        // The round's end has room for its lines; the statistics are
        // written, so the note of their start is gone.
        QVERIFY(feedback->height() >= feedback->heightForWidth(feedback->width()));
        QVERIFY(QFile::exists(data_.filePath(QStringLiteral("lettrix/zeichen-quiz"))));
        QVERIFY2(!note->text().contains(QStringLiteral("Statistik")), qPrintable(note->text()));
        VerifyStatusesSpoken(window, {QStringLiteral("Score")});
        VerifyClosesByKeys(window);

        // The statistics were written; a new window reads them.
        window->close();
        practice::SignQuizWindow again(data_.filePath(QStringLiteral("lettrix/zeichen-quiz")).toStdString());
        QCOMPARE(again.statistics().Total(lettrix::practice::QuizFamily::Flags).right, 9u);
        QCOMPARE(again.statistics().Total(lettrix::practice::QuizFamily::Braille).wrong, 1u);
    }

    void damagedStatisticsStartFreshWithANote() {
        AppFixture app;
        const QString path = data_.filePath(QStringLiteral("damaged"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Lettrix Zeichen-Quiz 1\nflaggen zz\n");
        file.close();
        practice::SignQuizWindow window(path.toStdString());
        QCOMPARE(window.statistics().Total(lettrix::practice::QuizFamily::Flags).right, 0u);
        QCOMPARE(app.warnings.messages.size(), 1);
        QVERIFY(app.warnings.messages.first().contains(QStringLiteral("besch\u00E4digt")));
        VerifyStatusesSpoken(&window, {QStringLiteral("Note")});
    }

private:
    QTemporaryDir data_;
};

QTEST_MAIN(PracticeWindowsTest)
#include "test_practice_windows.moc"

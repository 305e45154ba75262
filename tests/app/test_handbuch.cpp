// SPDX-License-Identifier: GPL-3.0-or-later
// The Handbuch from the windows: "Hilfe -> Handbuch" and F1 in every window
// ask the browser for the page of the window in front; without a Handbuch a
// warning names where it was looked for.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app_fixture.h"
#include "charts/CodeTables.h"
#include "ciphers/CipherDialog.h"
#include "ciphers/EnigmaWindow.h"
#include "platform/Handbuch.h"
#include "practice/KochTrainer.h"
#include "practice/SendingPractice.h"
#include "practice/SignQuiz.h"
#include "sheets/SheetDialogs.h"
#include "sound/MorseEar.h"
#include "sound/MorseSoundDialog.h"

namespace {

// Checks that the help entry and F1 ask for the right manual page, without starting a browser. A
// test builds an AppFixture, then a HandbuchFolder that names a temporary manual through the
// environment, then an OpenerRecorder that takes the place of the global opener and puts the
// former one back when it goes. After help is asked for, the recorded URLs and the fixture's
// warnings are compared with what is expected. The environment variable and the opener are shared
// by the whole process, so both helpers must live until the last check of a test.
struct OpenerRecorder : platform::UrlOpener {
    OpenerRecorder() : old_(platform::SetUrlOpener(this)) {}
    ~OpenerRecorder() override { platform::SetUrlOpener(old_); }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;
    bool open(const QUrl& url) override {
        urls << url;
        return answer;
    }
    QList<QUrl> urls;
    bool answer = true;

private:
    platform::UrlOpener* old_;
};

// A Handbuch of empty pages in a temporary folder, named by LETTRIX_HANDBUCH
// for as long as it lives.
class HandbuchFolder {
public:
    // The pages may stay empty because the lookup results tested here depend on which files exist.
    // Opening for writing creates the file, and the QFile closes it at the end of each round.
    explicit HandbuchFolder(const QStringList& pages) {
        for (const QString& page : pages) {
            QFile file(dir_.filePath(page));
            file.open(QIODevice::WriteOnly);
        }
        qputenv("LETTRIX_HANDBUCH", dir_.path().toLocal8Bit());
    }
    // The variable is removed, not set back to an earlier value, so two of these must not overlap.
    // This body runs before dir_ deletes the folder, so the variable does not outlive the folder
    // it names.
    ~HandbuchFolder() { qunsetenv("LETTRIX_HANDBUCH"); }
    QUrl url(const QString& page) const { return QUrl::fromLocalFile(dir_.filePath(page)); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Holds each page expected by a test below, so with the full set a result of index.html means a
// fallback and fails the comparison.
const QStringList kPages{QStringLiteral("index.html"),           QStringLiteral("erste-schritte.html"),
                         QStringLiteral("pictavo.html"),         QStringLiteral("code-tafeln.html"),
                         QStringLiteral("chiffren.html"),        QStringLiteral("morse.html"),
                         QStringLiteral("arbeitsblaetter.html"), QStringLiteral("ueben.html")};

// F1 in a shown, active window.
void PressF1(QWidget* window) {
    window->show();
    window->activateWindow();
    // Shortcuts are matched against the active window, so the key must wait for activation. On
    // failure QVERIFY leaves only this helper; the calling test runs on with the failure recorded.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F1);
}

using OpenWindow = std::function<QWidget*(AppFixture&)>;

}  // namespace

// Lets QTest carry the function in a data column. The macro specializes a Qt template and so has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(OpenWindow)

class TestHandbuch : public QObject {
    Q_OBJECT

private slots:
    void helpMenuEntry() {
        AppFixture app;
        FIND_CHILD(QMenu, help, app.form1.get(), QStringLiteral("MenuHelp"));
        FIND_CHILD(QAction, entry, app.form1.get(), QStringLiteral("ActionHandbuch"));
        QVERIFY(help->actions().contains(entry));
        QCOMPARE(entry->text(), QStringLiteral("&Handbuch"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
        // Its mnemonic is no other entry's in the menu.
        for (QAction* other : help->actions())
            if (other != entry && !other->isSeparator())
                QVERIFY2(!other->text().contains(QStringLiteral("&H"), Qt::CaseInsensitive), qPrintable(other->text()));
        // The folder is set up after the window exists and its page is still expected, so the
        // lookup has to happen when the entry is triggered.
        HandbuchFolder folder(kPages);
        OpenerRecorder opener;
        entry->trigger();
        // Comparing the whole list also fails when the page is opened twice.
        QCOMPARE(opener.urls, QList<QUrl>{folder.url(QStringLiteral("erste-schritte.html"))});
        QVERIFY(app.warnings.messages.isEmpty());
    }

    // F1 in each window opens its own page.
    void f1OpensThePageOfTheWindow_data() {
        // The rows hold functions, not windows, because they are built before the test body has
        // created its AppFixture.
        QTest::addColumn<OpenWindow>("open");
        QTest::addColumn<QString>("page");
        QTest::newRow("Hauptfenster") << OpenWindow([](AppFixture& a) -> QWidget* { return a.form1.get(); })
                                      << QStringLiteral("erste-schritte.html");
        QTest::newRow("Pictavo") << OpenWindow([](AppFixture& a) -> QWidget* { return a.form2.get(); })
                                 << QStringLiteral("pictavo.html");
        QTest::newRow("Code-Tafeln") << OpenWindow([](AppFixture& a) -> QWidget* {
            return new TCodeTables(a.form1.get());
        }) << QStringLiteral("code-tafeln.html");
        QTest::newRow("Enigma") << OpenWindow([](AppFixture& a) -> QWidget* {
            // The first callback supplies a fixed text and the second drops its result; F1 needs
            // neither.
            return new EnigmaWindow([] { return lettrix::Text("ABC"); }, [](const lettrix::Text&, const QString&) {},
                                    a.form1.get());
        }) << QStringLiteral("chiffren.html");
        QTest::newRow("Chiffren") << OpenWindow([](AppFixture& a) -> QWidget* {
            return new CipherDialog([] { return lettrix::Text("ABC"); }, [](const lettrix::Text&, const QString&) {},
                                    a.form1.get());
        }) << QStringLiteral("chiffren.html");
        QTest::newRow("MORSE-Ton") << OpenWindow([](AppFixture& a) -> QWidget* {
            return new MorseSoundDialog(lettrix::sound::MorseSoundSettings{}, a.form1.get());
        }) << QStringLiteral("morse.html");
        QTest::newRow("MORSE mithoeren") << OpenWindow([](AppFixture& a) -> QWidget* {
            return new MorseListenDialog(a.form1.get());
        }) << QStringLiteral("morse.html");
        QTest::newRow("MORSE geben") << OpenWindow([](AppFixture& a) -> QWidget* {
            return new practice::SendingPracticeWindow(a.form1.get());
        }) << QStringLiteral("ueben.html");
        QTest::newRow("Zeichen-Quiz") << OpenWindow([](AppFixture& a) -> QWidget* {
            return new practice::SignQuizWindow(std::nullopt, a.form1.get());
        }) << QStringLiteral("ueben.html");
        QTest::newRow("MORSE hoeren lernen")
            << OpenWindow([](AppFixture& a) -> QWidget* { return new KochTrainer(std::nullopt, a.form1.get()); })
            << QStringLiteral("ueben.html");
    }
    void f1OpensThePageOfTheWindow() {
        QFETCH(OpenWindow, open);
        QFETCH(QString, page);
        AppFixture app;
        HandbuchFolder folder(kPages);
        OpenerRecorder opener;
        // Opened last, so that the folder and the recorder are already in place while the window
        // is being built.
        QWidget* window = open(app);
        QVERIFY(window != nullptr);
        PressF1(window);
        QCOMPARE(opener.urls, QList<QUrl>{folder.url(page)});
        QVERIFY(app.warnings.messages.isEmpty());
    }

    // The sheet dialog is modal: F1 there, while Pictavo waits under it.
    void f1InTheSheetDialog() {
        AppFixture app;
        HandbuchFolder folder(kPages);
        OpenerRecorder opener;
        bool seen = false;
        // Must be queued before chooseSettings, which blocks in the dialog's own event loop; the
        // timer fires inside that loop.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || dialog->objectName() != QStringLiteral("SheetSettingsDialog")) return;
            seen = true;
            dialog->activateWindow();
            // A plain if instead of QVERIFY, whose early return would skip the reject below and
            // leave the dialog open.
            if (QTest::qWaitForWindowActive(dialog)) QTest::keyClick(dialog, Qt::Key_F1);
            // Ends the dialog's loop, so that chooseSettings returns false.
            static_cast<QDialog*>(dialog)->reject();
        });
        platform::SheetSettings settings;
        QVERIFY(!platform::CurrentSheetDialogs().chooseSettings(app.form2.get(), settings));
        // A false result alone could also come from a dialog that never appeared.
        QVERIFY(seen);
        QCOMPARE(opener.urls, QList<QUrl>{folder.url(QStringLiteral("arbeitsblaetter.html"))});
    }

    // A page missing from the Handbuch gives its start page.
    void missingPageGivesTheStartPage() {
        AppFixture app;
        HandbuchFolder folder({QStringLiteral("index.html")});
        OpenerRecorder opener;
        PressF1(app.form2.get());
        QCOMPARE(opener.urls, QList<QUrl>{folder.url(QStringLiteral("index.html"))});
    }

    // No start page: no browser, a warning with the folder looked in.
    void missingHandbuchWarns() {
        AppFixture app;
        // Neither the page of form1 nor index.html is there, and the one page that exists must not
        // be offered instead.
        HandbuchFolder folder({QStringLiteral("pictavo.html")});
        OpenerRecorder opener;
        PressF1(app.form1.get());
        QVERIFY(opener.urls.isEmpty());
        QCOMPARE(app.warnings.messages.size(), 1);
        QVERIFY(app.warnings.messages[0].startsWith(QStringLiteral("Das Handbuch ist nicht zu finden.")));
        QVERIFY(app.warnings.messages[0].contains(folder.path()));
    }

    // A browser that does not start is said, with where the page lies.
    void browserFailureWarns() {
        AppFixture app;
        HandbuchFolder folder(kPages);
        OpenerRecorder opener;
        // The recorder still notes the URL but reports failure, as if no browser had started.
        opener.answer = false;
        PressF1(app.form1.get());
        QCOMPARE(app.warnings.messages.size(), 1);
        QVERIFY(app.warnings.messages[0].contains(folder.path() + QStringLiteral("/erste-schritte.html")));
    }

    // Without the override: installed beside bin/, or in the build tree.
    void programFolders() {
        // Clears a value inherited from the environment the test was started in.
        qunsetenv("LETTRIX_HANDBUCH");
        // The order counts: for /usr/bin the first candidate replaces bin with
        // share/lettrix/handbuch/html, the second appends handbuch/html to the program folder
        // itself.
        QCOMPARE(platform::HandbuchFolders(QStringLiteral("/usr/bin")),
                 (QStringList{QStringLiteral("/usr/share/lettrix/handbuch/html"),
                              QStringLiteral("/usr/bin/handbuch/html")}));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b/handbuch/html")));
        QFile index(dir.filePath(QStringLiteral("b/handbuch/html/index.html")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        const QStringList folders = platform::HandbuchFolders(dir.filePath(QStringLiteral("b")));
        // For the program folder b the candidate under share does not exist, so the search has to
        // go on to the second, which holds index.html.
        QCOMPARE(platform::FindHandbuch(folders), dir.filePath(QStringLiteral("b/handbuch/html")));
        // When no candidate fits, the result is an empty string.
        QCOMPARE(platform::FindHandbuch({dir.filePath(QStringLiteral("nichts"))}), QString());
    }
};

QTEST_MAIN(TestHandbuch)
#include "test_handbuch.moc"

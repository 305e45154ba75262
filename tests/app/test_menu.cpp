// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar: its place above the laid-out area and its
// accelerators, opening and saving files, the editing entries, the
// converters of "Codes" and the code tables, through real menu actions.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <utility>

#include <sys/resource.h>

#include "app_fixture.h"
#include "charts/CodeTables.h"
#include "core/cp1252.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/signal_tables.h"
#include "platform/FileDialogs.h"
#include "sheets/SheetDialogs.h"
#include "signs/SignPainter.h"

using lettrix::Text;

namespace {

// Copies the bytes without decoding them, so a pane's Windows-1252 text can be compared byte for
// byte with the QByteArray columns of the data tables.
QByteArray B(const Text& text) { return QByteArray::fromStdString(text); }

// An application fixture whose file dialogs are answered by a fixed path. The chooser is installed
// once the base fixture is built. The destructor puts the previous one back before the member
// chooser is destroyed, so the platform layer does not keep a pointer to a dead object.
class MenuFixture : public AppFixture {
public:
    // Tests take the placeholder folder by default; codeTablesPrint passes another one because it
    // supplies its own pictures.
    explicit MenuFixture(Folder folder = Folder::Placeholder) : AppFixture(folder) {
        old_ = platform::SetFileChooser(&chooser);
    }
    ~MenuFixture() { platform::SetFileChooser(old_); }

    // Runs a menu entry, looked up below the main window by its object name. The enabled check
    // comes first because QAction::trigger() does nothing on a disabled action, and the test would
    // then fail later in a less obvious place. A failed check returns from this helper alone: the
    // failure is recorded, but the calling test goes on.
    void trigger(const char* name) {
        FIND_CHILD(QAction, action, form1, QString::fromLatin1(name));
        QVERIFY(action->isEnabled());
        action->trigger();
    }

    // Tests set its path before they trigger an open or save entry; an empty path stands for a
    // cancelled dialog.
    FixedChooser chooser;

private:
    platform::FileChooser* old_ = nullptr;
};

// Creates the file or replaces its content. The QFile closes when the function ends, so the bytes
// are in place before the program under test opens the path. The function returns void because the
// QtTest macros leave it with a plain return.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same. A comparison with expected bytes that are not empty fails for both.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The print preview "prints" to a PDF file.
struct PdfPreview : platform::SheetDialogs {
    // The target of the next preview; the test sets it before each click on the print button.
    QString file;
    int previews = 0;
    // Accepts the settings as they are, so no dialog opens and waits for a user.
    bool chooseSettings(QWidget*, platform::SheetSettings&) override { return true; }
    // Runs the caller's paint function at once on the given printer, so the whole print path is
    // finished when the call returns.
    void preview(QWidget*, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        ++previews;
        // Format and file name have to be set before paint() starts, since a QPrinter does not
        // change them during a running job.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        paint(printer);
    }
    QString chooseExportFile(QWidget*) override { return {}; }
};

}  // namespace

// QtTest calls the private slots one after the other in the order of their declaration. A slot
// ending in _data fills the table for the test of the same name, which then runs once per row.
// Each test builds its own MenuFixture, so panes and collected warnings start afresh, while the
// clipboard is shared by the whole process.
class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void menuBarAboveTheLaidOutArea();
    void menuAcceleratorsLeaveTheButtonsTheirs();
    void openText_data();
    void openText();
    void openByShortcutAndQuit();
    void saveOutput();
    void saveOutputKeepsTheOldFileWhenTheDiskIsFull();
    void editEntriesActOnTheFocusedPane();
    void editMenuOpenedByKeyFollowsThePane_data();
    void editMenuOpenedByKeyFollowsThePane();
    void codeConverters_data();
    void codeConverters();
    void decoderThatFindsNothingLeavesNothingStale();
    void encoderOfAnEmptyPaneWarns();
    void unknownTokensAreCountedInTheWarning();
    void encodersNameTheCharactersTheySkip();
    void spellingAfterTheStandards();
    void aboutNamesVersionLicenceAndPictures();
    void codeTablesAndSignKeys();
    void codeTablesPrint();
    void codeTablesNameWhatHasNoSign();
    void childWindowsOpenOnTheMainWindow();
};

// Checks that the laid-out area is moved down by exactly the height of the menu bar: a control at
// y in the layout stands at y + h in the window.
void TestMenu::menuBarAboveTheLaidOutArea() {
    MenuFixture app;
    TForm1& f = *app.form1;
    const int h = f.MenuHeight();
    // Without a real height the comparisons below would also hold for a window with no visible
    // menu bar.
    QVERIFY(h > 10);
    QCOMPARE(f.MenuBar->geometry(), QRect(0, 0, f.width(), h));
    QCOMPARE(f.Panel1->pos(), QPoint(0, h));
    // The status bar lies at 864 in the layout; with a menu bar of 25 pixels, for example, it must
    // stand at 889.
    QCOMPARE(f.StatusBar1->pos(), QPoint(0, 864 + h));
    QStringList titles;
    for (QAction* a : f.MenuBar->actions()) titles << a->text();
    QCOMPARE(titles,
             (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("C&odes"),
                          QStringLiteral("Chi&ffren"), QStringLiteral("&\u00DCben"), QStringLiteral("&Hilfe")}));
    // Each menu needs an accessible name of its own for screen readers.
    for (QMenu* menu : {f.MenuFile, f.MenuEdit, f.MenuCodes, f.MenuCiphers, f.MenuPractice, f.MenuHelp})
        QVERIFY(!menu->accessibleName().isEmpty());
}

// The menu titles' mnemonics differ from each other and from the buttons'
// Alt+E, Alt+W, Alt+C; and Alt+E still cleans.
void TestMenu::menuAcceleratorsLeaveTheButtonsTheirs() {
    MenuFixture app;
    TForm1& f = *app.form1;
    // Starts with the buttons' letters, so one lookup finds a clash with a button as well as one
    // between two menus.
    QSet<QChar> taken = {u'e', u'w', u'c'};
    for (QAction* a : f.MenuBar->actions()) {
        const QString text = a->text();
        const qsizetype amp = text.indexOf(u'&');
        QVERIFY(amp >= 0);
        // The mnemonic is the character after the ampersand: "Chi&ffren" has it at index 3, which
        // gives "f". Lower case makes "&Datei" and a title with "&d" count as the same key.
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!taken.contains(key), qPrintable(text));
        taken.insert(key);
    }
    // Shortcuts are matched for the active window, so keys sent before the activation could be
    // lost.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    app.setInput("abc");
    // The key goes to the native window rather than to a widget, so it takes the same way through
    // the shortcut handling as a real key press.
    QTest::keyClick(f.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(f.Memo1->text(), Text("ABC"));
    // Cleaning turns "abc" into "ABC" and disables BitBtn4; Alt+W must enable it again. That shows
    // both buttons still get their keys.
    QVERIFY(!f.BitBtn4->isEnabled());
    QTest::keyClick(f.windowHandle(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(f.BitBtn4->isEnabled());
    // Alt+O opens "Codes"; a click on an entry runs it.
    app.setInput("SOS");
    QTest::keyClick(f.windowHandle(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(f.MenuCodes->isVisible());
    FIND_CHILD(QAction, morse, &f, QStringLiteral("ActionMorse"));
    // The menu has to be visible by now, because the click goes to the middle of the entry's
    // rectangle within the open menu.
    QTest::mouseClick(f.MenuCodes, Qt::LeftButton, {}, f.MenuCodes->actionGeometry(morse).center());
    QTRY_COMPARE(f.Memo2->text(), Text("... --- ... "));
    QVERIFY(!f.MenuCodes->isVisible());
}

// Rows for openText. The markers "<missing>" and "<folder>" are no file content; they choose a
// path that cannot be read as a file.
void TestMenu::openText_data() {
    QTest::addColumn<QByteArray>("bytes");  // the file's content; "<missing>" or "<folder>" for none
    QTest::addColumn<QByteArray>("pane");   // the pane afterwards (Windows-1252, CR LF)
    QTest::addColumn<int>("warnings");
    // The two bytes C3 BC become FC, C3 9F becomes DF and E2 82 AC becomes 80, while the lone LF
    // becomes CR LF. The literals are split before the "e" because a hex escape runs on as long as
    // hex digits follow.
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e\n\xE2\x82\xAC 5")
                           << QByteArray("Gr\xFC\xDF"
                                         "e\r\n\x80 5")
                           << 0;
    // The three bytes of the byte order mark must not reach the pane.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFZ\xC3\xA4hler") << QByteArray("Z\xE4hler") << 0;
    // FC cannot begin a UTF-8 character, so these bytes have to be taken as Windows-1252 and kept.
    // The lone CR at the end becomes CR LF just as the LF does.
    QTest::newRow("Windows-1252") << QByteArray("Gr\xFC\xDF"
                                                "e\n\x80 5\r")
                                  << QByteArray("Gr\xFC\xDF"
                                                "e\r\n\x80 5\r\n")
                                  << 0;
    // An empty file is a valid one: it replaces "alt" with nothing and gives no warning.
    QTest::newRow("empty") << QByteArray() << QByteArray() << 0;
    // "alt" is what openText puts into the pane beforehand, so a failed open must leave it there.
    QTest::newRow("missing") << QByteArray("<missing>") << QByteArray("alt") << 1;
    QTest::newRow("folder") << QByteArray("<folder>") << QByteArray("alt") << 1;
}

// Fills the pane, opens the row's path through the menu, and compares pane and warnings. It then
// opens once more with an empty path to see that a cancelled dialog leaves the result alone.
void TestMenu::openText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, pane);
    QFETCH(int, warnings);
    QTemporaryDir dir;
    MenuFixture app;
    app.setInput("alt");
    if (bytes == "<missing>") {
        app.chooser.path = dir.filePath(QStringLiteral("fehlt.txt"));
    } else if (bytes == "<folder>") {
        app.chooser.path = dir.path();
    } else {
        app.chooser.path = dir.filePath(QStringLiteral("text.txt"));
        WriteFile(app.chooser.path, bytes);
    }
    app.trigger("ActionOpen");
    QCOMPARE(B(app.form1->Memo1->text()), pane);
    QCOMPARE(app.warnings.messages.size(), warnings);
    if (warnings > 0) {
        // The warning has to name the file without its folder. For the folder row this is the last
        // part of the temporary path.
        QVERIFY(app.warnings.messages[0].contains(QFileInfo(app.chooser.path).fileName()));
        QVERIFY(app.warnings.messages[0].contains(bytes == "<missing>" ? QStringLiteral("gibt es nicht")
                                                                       : QStringLiteral("Ordner")));
    }
    // Cancelling the dialog changes nothing.
    app.chooser.path.clear();
    app.trigger("ActionOpen");
    QCOMPARE(B(app.form1->Memo1->text()), pane);
}

void TestMenu::openByShortcutAndQuit() {
    QTemporaryDir dir;
    MenuFixture app;
    TForm1& f = *app.form1;
    app.chooser.path = dir.filePath(QStringLiteral("kurz.txt"));
    WriteFile(app.chooser.path, "SOS");
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Sent to the window itself, so the entry's shortcut is tested without opening the menu.
    QTest::keyClick(f.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(f.Memo1->text(), Text("SOS"));
    app.trigger("ActionQuit");
    // Quitting is seen by the hidden window; the fixture still owns the form, so it can be asked.
    QVERIFY(!f.isVisible());
}

// Goes through what the save entry may write, in this order: nothing, cleaned text, blocks, one
// output pane, two output panes, and last a path that fails. Warnings add up over the whole test,
// so the count of 2 at the end also shows that the four good saves gave none.
void TestMenu::saveOutput() {
    QTemporaryDir dir;
    MenuFixture app;
    TForm1& f = *app.form1;
    app.chooser.path = dir.filePath(QStringLiteral("ausgabe.txt"));
    // Nothing in the input pane and no output: nothing to save.
    app.setInput("");
    app.trigger("ActionSave");
    QCOMPARE(app.warnings.messages.size(), 1);
    QVERIFY(!QFile::exists(app.chooser.path));
    // No output: the cleaned text in the input pane, in UTF-8; a name
    // without a suffix gets ".txt".
    app.setInput("Gr\xFC\xDF dich");
    AppFixture::click(f.BitBtn4);
    app.chooser.path = dir.filePath(QStringLiteral("bereinigt"));
    app.trigger("ActionSave");
    // The expected bytes are taken from the pane after cleaning, so the test does not depend on
    // how umlauts are cleaned, just on the conversion to UTF-8.
    QCOMPARE(ReadFile(dir.filePath(QStringLiteral("bereinigt.txt"))),
             QByteArray::fromStdString(lettrix::Cp1252ToUtf8(f.Memo1->text())));
    // The suffix must replace the chosen name, not lead to a second file beside it.
    QVERIFY(!QFile::exists(app.chooser.path));
    // Blocks in the input pane are saved as shown.
    app.chooser.path = dir.filePath(QStringLiteral("ausgabe.txt"));
    // BitBtn5 forms the blocks; the file must hold them with their grouping, as kept in BlockText.
    AppFixture::click(f.BitBtn5);
    app.trigger("ActionSave");
    QCOMPARE(ReadFile(app.chooser.path), QByteArray::fromStdString(lettrix::Cp1252ToUtf8(app.state.BlockText)));
    // One pane: its text alone, in UTF-8.
    app.setInput("\xC4"
                 "A");
    // The input is the bytes C4 and 41. Button9 writes each as eight binary digits and a space, so
    // the file has 18 bytes.
    AppFixture::click(f.Button9);
    app.trigger("ActionSave");
    QCOMPARE(ReadFile(app.chooser.path), QByteArray("11000100 01000001 "));
    // Two panes: each under its heading.
    app.setInput("66 ");
    // Button14 reads 66 as a decimal code, which is "B", and fills both panes. Each text then
    // follows its heading after an empty line, and the file ends with a newline.
    AppFixture::click(f.Button14);
    app.trigger("ActionSave");
    QCOMPARE(ReadFile(app.chooser.path), QByteArray("Ausgabe 1\n\nB\n\nAusgabe 2\n\n66 \n"));
    // A file that cannot be written gives the warning.
    app.chooser.path = dir.filePath(QStringLiteral("fehlt/ausgabe.txt"));
    // The subfolder "fehlt" is not created, so the path has no folder to be written into.
    app.trigger("ActionSave");
    QCOMPARE(app.warnings.messages.size(), 2);
    QVERIFY(app.warnings.messages[1].contains(QStringLiteral("den Ordner gibt es nicht")));
}

// The disk's end, as `ulimit -f` with SIGXFSZ ignored sets it: the save
// fails, the old file stays, and the warning names file and reason.
void TestMenu::saveOutputKeepsTheOldFileWhenTheDiskIsFull() {
    QTemporaryDir dir;
    MenuFixture app;
    TForm1& f = *app.form1;
    app.chooser.path = dir.filePath(QStringLiteral("ausgabe.txt"));
    // The old content has to be there before the limit is set, since the test is about keeping it.
    WriteFile(app.chooser.path, "alt");
    app.setInput("Hallo Welt");
    // Two characters gave 18 bytes of binary output in saveOutput, so the ten of this text go well
    // beyond the limit of 16.
    AppFixture::click(f.Button9);
    // The old limit is kept to be put back; it applies to the whole process, including the test's
    // own output files.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit full = old;
    // Lowers the soft limit alone. With the hard limit unchanged, the process may raise the soft
    // one again without special rights.
    full.rlim_cur = 16;
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG instead,
    // and the program can report it.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    app.trigger("ActionSave");
    // Limit and signal handler are restored before the first comparison, because a failed QCOMPARE
    // leaves the function at once.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    QCOMPARE(
        app.warnings.messages,
        QStringList{QStringLiteral("Die Datei \u201Eausgabe.txt\u201C kann nicht geschrieben werden (die Grenze der "
                                   "Dateigr\u00F6\u00DFe ist erreicht).")});
    QCOMPARE(ReadFile(app.chooser.path), QByteArray("alt"));
    // Hidden files are listed too, so a temporary file left over from the failed save would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ausgabe.txt")});
}

// The entries act on the pane that has the focus, so each part sets the focus first. It covers the
// input pane, then an output pane, and then the way back.
void TestMenu::editEntriesActOnTheFocusedPane() {
    MenuFixture app;
    TForm1& f = *app.form1;
    app.setInput("eins");
    f.Memo1->setFocus();
    app.trigger("ActionSelectAll");
    app.trigger("ActionCut");
    QCOMPARE(f.Memo1->text(), Text());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("eins"));
    // The cursor stands behind the first pasted text, so the second paste appends and gives
    // "einseins".
    app.trigger("ActionPaste");
    app.trigger("ActionPaste");
    QCOMPARE(f.Memo1->text(), Text("einseins"));
    // The entries carry the names and shortcuts of the panes' context menus.
    QStringList entries;
    // Builds one string per entry from its name without the ampersand and its shortcut, such as
    // "Ausschneiden|Ctrl+X". toString() uses the portable form by default, so the result does not
    // depend on the system's language.
    for (QAction* a : f.MenuEdit->actions())
        if (!a->isSeparator()) entries << a->text().remove(u'&') + u'|' + a->shortcut().toString();
    QCOMPARE(entries,
             (QStringList{QStringLiteral("Ausschneiden|Ctrl+X"), QStringLiteral("Kopieren|Ctrl+C"),
                          QStringLiteral("Einf\u00FCgen|Ctrl+V"), QStringLiteral("Alles ausw\u00E4hlen|Ctrl+A")}));
    // An output pane: copy and select all; cut and paste are disabled.
    app.setInput("SOS");
    app.trigger("ActionMorse");
    f.Memo2->setFocus();
    // The entries' enabled state is brought up to date by this signal. Emitting it does so without
    // really opening the menu, which would move the focus.
    emit f.MenuEdit->aboutToShow();
    FIND_CHILD(QAction, cut, &f, QStringLiteral("ActionCut"));
    FIND_CHILD(QAction, paste, &f, QStringLiteral("ActionPaste"));
    QVERIFY(!cut->isEnabled() && !paste->isEnabled());
    app.trigger("ActionSelectAll");
    app.trigger("ActionCopy");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("... --- ... "));
    QCOMPARE(f.Memo2->text(), Text("... --- ... "));
    QCOMPARE(f.Memo1->text(), Text("SOS"));
    // Back in the input pane they are enabled again.
    f.Memo1->setFocus();
    emit f.MenuEdit->aboutToShow();
    QVERIFY(cut->isEnabled() && paste->isEnabled());
    // Ctrl+X in the input pane cuts once, by the pane's own handling.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Cutting needs a selection; after Ctrl+X the clipboard must hold "SOS" and the pane nothing.
    f.Memo1->selectAll();
    QTest::keyClick(f.Memo1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.Memo1->text(), Text());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("SOS"));
}

// The same test runs for both ways of opening the menu, since they differ in what happens to the
// focus.
void TestMenu::editMenuOpenedByKeyFollowsThePane_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Alt+B") << true;
    QTest::newRow("mouse") << false;
}

// The menu bar takes the focus when opened from the keyboard; the entries
// still act on the pane the user was in.
void TestMenu::editMenuOpenedByKeyFollowsThePane() {
    QFETCH(bool, byKey);
    MenuFixture app;
    TForm1& f = *app.form1;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    app.setInput("SOS");
    app.trigger("ActionMorse");
    // Mouse events of a scrolling text widget arrive at its viewport; the focus then goes to the
    // pane itself, as the next check confirms.
    QTest::mouseClick(f.Memo2->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.Memo2);
    f.Memo2->selectAll();
    // Alt+B is the mnemonic of "&Bearbeiten". The mouse branch clicks the middle of the same title
    // in the menu bar.
    if (byKey)
        QTest::keyClick(&f, Qt::Key_B, Qt::AltModifier);
    else
        QTest::mouseClick(f.MenuBar, Qt::LeftButton, {}, f.MenuBar->actionGeometry(f.MenuEdit->menuAction()).center());
    QTRY_VERIFY(f.MenuEdit->isVisible());
    FIND_CHILD(QAction, cut, &f, QStringLiteral("ActionCut"));
    FIND_CHILD(QAction, paste, &f, QStringLiteral("ActionPaste"));
    QVERIFY(!cut->isEnabled() && !paste->isEnabled());
    // "Kopieren" by its letter copies the output pane, not the input pane.
    QTest::keyClick(f.MenuEdit, Qt::Key_K);
    // The entry runs as the menu closes, so the clipboard is read after that.
    QTRY_VERIFY(!f.MenuEdit->isVisible());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("... --- ... "));
    QCOMPARE(f.Memo1->text(), Text("SOS"));
}

// Rows for codeConverters: the menu action, the input pane, the expected Memo2 and the heading
// above it, all texts in Windows-1252.
void TestMenu::codeConverters_data() {
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("caption");
    // Case does not matter, a space becomes "/", each sign is followed by a space, and the line
    // break stays where it was.
    QTest::newRow("Morse") << QByteArray("ActionMorse") << QByteArray("Sos 1\r\nA")
                           << QByteArray("... --- ... / .---- \r\n.- ") << QStringLiteral("MORSE-Code");
    // The last group is a middle dot and an underscore. They are read as dot and dash, which gives
    // "A".
    QTest::newRow("Morse back") << QByteArray("ActionMorseDecode") << QByteArray("... --- ... / .---- \r\n\xB7_")
                                << QByteArray("SOS 1\r\nA") << QStringLiteral("MORSE-Code");
    // A digit is announced by the number sign 3456: "1" becomes "3456 1", and the full stop is 3.
    QTest::newRow("Braille") << QByteArray("ActionBraille") << QByteArray("Ab 1.") << QByteArray("1 12 / 3456 1 3 ")
                             << QStringLiteral("Braille-Schrift");
    // The order of the dots within a group is free, so 21 is read as 12, a "B". The two groups 5
    // and 2 at the end together make one "/".
    QTest::newRow("Braille back") << QByteArray("ActionBrailleDecode") << QByteArray("1 21 / 3456 1 3 5 2")
                                  << QByteArray("AB 1./") << QStringLiteral("Braille-Schrift");
    // 00101 is "H", 11000 is "A", 00100 is the space and 10000 is "E"; the line break in the input
    // is passed on.
    QTest::newRow("CCITT-2") << QByteArray("ActionCcitt2Decode") << QByteArray("00101 11000\r\n00100 10000")
                             << QByteArray("HA\r\n E") << QStringLiteral("Typ CCITT2-Code - Murray-Code");
    // The groups of the row before read from right to left: 00101 becomes 10100, and 11000 becomes
    // 00011.
    QTest::newRow("CCITT-2 mirrored") << QByteArray("ActionCcitt2MirroredDecode") << QByteArray("10100 00011")
                                      << QByteArray("HA") << QStringLiteral("Typ CCITT-2 Murray-Code gespiegelt");
    // The same letters have other groups in this code, so a mix-up of the two tables would show
    // here.
    QTest::newRow("CCITT-1") << QByteArray("ActionCcitt1Decode") << QByteArray("01110 00100") << QByteArray("HA")
                             << QStringLiteral("Typ CCITT1-Code - Baudot-Code");
    // Words of the German and the international lists may be mixed, in any case, and the comma is
    // ignored.
    QTest::newRow("spelling") << QByteArray("ActionSpellDecode") << QByteArray("alpha, Berta\r\nC\xE4sar ZULU")
                              << QByteArray("AB\r\nCZ") << QStringLiteral("Buchstabieralphabete");
}

// Each converter reads the pane as it stands and writes Memo2 only; no
// button of the cleaning workflow changes.
void TestMenu::codeConverters() {
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QString, caption);
    MenuFixture app;
    TForm1& f = *app.form1;
    // Taken before the input is set, so the later comparison covers both the new input and the
    // conversion.
    QStringList enabledBefore;
    for (auto* b : f.GroupBox1->findChildren<platform::Button*>())
        if (b->isEnabled()) enabledBefore << b->objectName();
    app.setInput(input.toStdString());
    app.trigger(action.constData());
    QCOMPARE(B(f.Memo2->text()), output);
    QVERIFY(f.Memo2->isVisible());
    QVERIFY(!f.Memo3->isVisible());
    QCOMPARE(f.Label1->caption(), caption);
    // Edit2 shows the length of the output with line breaks counted: "HA", CR LF, a space and "E"
    // make 6.
    QCOMPARE(f.Edit2->text(), lettrix::DecimalText(static_cast<std::size_t>(output.size())));
    QCOMPARE(B(f.Memo1->text()), input);
    QStringList enabledAfter;
    for (auto* b : f.GroupBox1->findChildren<platform::Button*>())
        if (b->isEnabled()) enabledAfter << b->objectName();
    QCOMPARE(enabledAfter, enabledBefore);
    QVERIFY(app.warnings.messages.isEmpty());
}

// Each round first fills Memo2 with Morse code, so there is an old result that a failing decoder
// has to remove. Text, visibility and counter are checked, because each of them alone could still
// show the old state.
void TestMenu::decoderThatFindsNothingLeavesNothingStale() {
    MenuFixture app;
    TForm1& f = *app.form1;
    for (const char* decoder : {"ActionMorseDecode", "ActionBrailleDecode", "ActionCcitt2Decode",
                                "ActionCcitt2MirroredDecode", "ActionCcitt1Decode", "ActionSpellDecode"}) {
        app.setInput("SOS");
        app.trigger("ActionMorse");
        QVERIFY(f.Memo2->isVisible());
        // Cleared so that the single warning counted below is the decoder's own.
        app.warnings.messages.clear();
        app.setInput("Hallo Welt 7");
        app.trigger(decoder);
        QCOMPARE(app.warnings.messages.size(), 1);
        QVERIFY2(app.warnings.messages[0].startsWith(QStringLiteral("Die Eingabeseite enth\u00E4lt wahrscheinlich")),
                 decoder);
        QVERIFY(!f.Memo2->isVisible());
        QCOMPARE(f.Memo2->text(), Text());
        QCOMPARE(f.Edit2->text(), Text("0"));
    }
}

// As with the decoders, an earlier result must vanish when there is nothing to encode, for both
// encoders.
void TestMenu::encoderOfAnEmptyPaneWarns() {
    MenuFixture app;
    TForm1& f = *app.form1;
    for (const char* encoder : {"ActionMorse", "ActionBraille"}) {
        app.setInput("SOS");
        app.trigger("ActionMorse");
        app.setInput("");
        app.trigger(encoder);
        QCOMPARE(app.warnings.messages.last(), QStringLiteral("Die Eingabeseite darf nicht leer sein!"));
        QVERIFY(!f.Memo2->isVisible());
        QCOMPARE(f.Memo2->text(), Text());
    }
    // One warning per round: filling the pane with "SOS" beforehand must not add another.
    QCOMPARE(app.warnings.messages.size(), 2);
}

// Known words give their letter and unknown ones stay in place in brackets. Alpha and Berta are
// found, Bravoo and Charly are not, so the warning speaks of 2.
void TestMenu::unknownTokensAreCountedInTheWarning() {
    MenuFixture app;
    TForm1& f = *app.form1;
    app.setInput("Alpha Bravoo Berta Charly");
    app.trigger("ActionSpellDecode");
    QCOMPARE(f.Memo2->text(), Text("A[Bravoo]B[Charly]"));
    QCOMPARE(
        app.warnings.messages,
        QStringList{QStringLiteral("2 W\u00F6rter sind unbekannt und stehen in eckigen Klammern in der Ausgabe.")});
}

// Nothing is dropped in silence: the encoders write what they can and name
// the rest in one warning.
void TestMenu::encodersNameTheCharactersTheySkip() {
    MenuFixture app;
    TForm1& f = *app.form1;
    // "#" occurs twice and "~" once, so 3 characters are counted, but each different one is named
    // once. The space between them is still written as "/".
    app.setInput("K\xF6ln? #1~#");
    app.trigger("ActionMorse");
    QCOMPARE(f.Memo2->text(), Text("-.- ---. .-.. -. ..--.. / .---- "));
    QCOMPARE(app.warnings.messages,
             QStringList{QStringLiteral("3 Zeichen haben keinen Code und wurden \u00FCbersprungen: # ~")});
    app.warnings.messages.clear();
    app.setInput("Stra\xDF"
                 "e 12\t");
    // "St" is written as the single sign 23456, and both digits share one number sign: "3456 1
    // 12". The tab cannot be shown in a message, so it is named by its code, and the sentence is
    // in the singular.
    app.trigger("ActionBraille");
    QCOMPARE(f.Memo2->text(), Text("23456 1235 1 2346 15 / 3456 1 12 "));
    QCOMPARE(app.warnings.messages,
             QStringList{QStringLiteral("1 Zeichen hat keinen Code und wurde \u00FCbersprungen: U+0009")});
    app.warnings.messages.clear();
    app.setInput("SOS");
    // Text that can be encoded in full must give no warning.
    app.trigger("ActionMorse");
    QVERIFY(app.warnings.messages.isEmpty());
}

// The choice in the Codes menu spells after ICAO and DIN 5009 in the two
// output panes; the button keeps the program's lists.
void TestMenu::spellingAfterTheStandards() {
    MenuFixture app;
    TForm1& f = *app.form1;
    FIND_CHILD(QMenu, menu, &f, QStringLiteral("MenuSpellStandard"));
    QVERIFY(!menu->accessibleName().isEmpty());
    app.setInput("J\xE4");
    // One input is spelled by two lists at once. The first has no word for the umlaut and skips
    // it, while the second writes "\xC4RGER", so the warning counts it once although one pane is
    // complete.
    app.trigger("ActionSpellDin5009");
    QCOMPARE(f.Memo2->text(), Text("JULIETT "));
    QCOMPARE(f.Memo3->text(), Text("JULIUS \xC4RGER "));
    QVERIFY(f.Memo2->isVisible());
    QVERIFY(f.Memo3->isVisible());
    QCOMPARE(app.warnings.messages,
             QStringList{QStringLiteral("1 Zeichen hat keinen Code und wurde \u00FCbersprungen: \u00E4")});
    app.warnings.messages.clear();
    app.setInput("Vx");
    // The 2022 edition uses names of towns, so the same "V" and "x" now differ in the second pane.
    // Small letters are accepted.
    app.trigger("ActionSpellDin5009of2022");
    QCOMPARE(f.Memo2->text(), Text("VICTOR X-RAY "));
    QCOMPARE(f.Memo3->text(), Text("V\xD6LKLINGEN XANTEN "));
    QVERIFY(app.warnings.messages.isEmpty());
    app.setInput("");
    app.trigger("ActionSpellDin5009");
    QCOMPARE(app.warnings.messages, QStringList{QStringLiteral("Die Eingabeseite darf nicht leer sein!")});
}

void TestMenu::aboutNamesVersionLicenceAndPictures() {
    MenuFixture app;
    app.trigger("ActionAbout");
    // The box is found after trigger() has returned, so it has to be shown without an event loop
    // of its own; a blocking box would stop the test here.
    FIND_CHILD(QMessageBox, box, app.form1, QStringLiteral("AboutBox"));
    QVERIFY(box->text().contains(QStringLiteral(LETTRIX_VERSION)));
    QVERIFY(box->text().contains(QStringLiteral("GPL-3.0-or-later")));
    QVERIFY(box->text().contains(QStringLiteral("Bilder")));
    box->close();
}

// The tables come from the core; a sign of a picture page, clicked or
// pressed with Enter, types its character into the input pane.
void TestMenu::codeTablesAndSignKeys() {
    MenuFixture app;
    TForm1& f = *app.form1;
    app.trigger("ActionTables");
    auto* tables = f.findChild<TCodeTables*>();
    QVERIFY(tables != nullptr);
    QVERIFY(tables->isVisible());
    QStringList titles;
    // The order of the tabs matters to this test and to codeTablesPrint, which choose pages by
    // index: 5 is Morse, 6 Braille and 8 the flags.
    for (int i = 0; i < tables->pages()->count(); ++i) titles << tables->pages()->tabText(i);
    QCOMPARE(titles,
             (QStringList{QStringLiteral("Polybius 5 \u00D7 5"), QStringLiteral("Polybius 6 \u00D7 6"),
                          QStringLiteral("Buchstabier-Alphabete"), QStringLiteral("Fernschreib-Codes"),
                          QStringLiteral("ASCII-Code"), QStringLiteral("MORSE-Code"), QStringLiteral("Braille-Schrift"),
                          QStringLiteral("Signalgast-Code"), QStringLiteral("Flaggenzeichen")}));
    // The object name has a plain "x" where the tab's title has the multiplication sign.
    FIND_CHILD(QTableWidget, square, tables, QStringLiteral("Polybius 5 x 5"));
    QCOMPARE(square->item(1, 3)->text(), QStringLiteral("I/J"));
    FIND_CHILD(QTableWidget, spelling, tables, QStringLiteral("Buchstabier-Alphabete"));
    // The row is the letter's place counted from zero: C is 2 and J is 9. The umlauts follow Z
    // from row 26 on.
    QCOMPARE(spelling->item(2, 2)->text(), QStringLiteral("C\u00C4SAR"));
    // The standard alphabets beside the program's lists, the umlauts below.
    QCOMPARE(spelling->item(9, 3)->text(), QStringLiteral("JULIETT"));
    QCOMPARE(spelling->item(9, 4)->text(), QStringLiteral("JULIUS"));
    QCOMPARE(spelling->item(9, 5)->text(), QStringLiteral("JENA"));
    QCOMPARE(spelling->item(26, 0)->text(), QStringLiteral("\u00C4"));
    QCOMPARE(spelling->item(26, 5)->text(), QStringLiteral("UMLAUT AACHEN"));
    // ITA2: the figures case after FIGS, and the control groups.
    FIND_CHILD(QTableWidget, teleprinter, tables, QStringLiteral("Fernschreib-Codes"));
    // The cells are collected as text so that a row can be looked up by its content, wherever it
    // stands in the table. A cell without an item counts as empty.
    QList<QStringList> rows;
    for (int r = 0; r < teleprinter->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < teleprinter->columnCount(); ++c)
            row << (teleprinter->item(r, c) != nullptr ? teleprinter->item(r, c)->text() : QString());
        rows << row;
    }
    // The third column is the second read backwards: 11101 becomes 10111. The group 11011 for the
    // change to figures reads the same both ways.
    QVERIFY(rows.contains(QStringList{"1", "FIGS + 11101", "FIGS + 10111", "00100"}));
    QVERIFY(rows.contains(QStringList{"?", "FIGS + 10011", "FIGS + 11001", ""}));
    QVERIFY(rows.contains(QStringList{"Ziffern (FIGS)", "11011", "11011", "01000"}));
    // The Morse page has keys for the signs without a picture too.
    QVERIFY(tables->findChild<QToolButton*>(QStringLiteral("Sign%1_%2").arg(lettrix::kFamilyMorse).arg(int('?'))) !=
            nullptr);
    // The search also reaches the buttons that Qt makes itself, such as the one in a table's
    // corner, so these need a name as well.
    for (QWidget* w : tables->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTableWidget*>(w) || qobject_cast<QTabWidget*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));

    app.setInput("AB");
    // The page is made current before its key is used, because a key on a hidden page is not
    // visible and cannot take the focus.
    tables->pages()->setCurrentIndex(5);
    // A key's object name is made of the family and the character's code, so "S" ends in "_83".
    FIND_CHILD(QToolButton, s, tables, QStringLiteral("Sign%1_%2").arg(lettrix::kFamilyMorse).arg(int('S')));
    QVERIFY(s->text().contains(QStringLiteral("...")));
    QTest::mouseClick(s, Qt::LeftButton);
    tables->pages()->setCurrentIndex(8);
    FIND_CHILD(QToolButton, space, tables, QStringLiteral("Sign%1_%2").arg(lettrix::kFamilyFlags).arg(int(' ')));
    QTest::mouseClick(space, Qt::LeftButton);
    tables->pages()->setCurrentIndex(6);
    FIND_CHILD(QToolButton, one, tables, QStringLiteral("Sign%1_%2").arg(lettrix::kFamilyBraille).arg(int('1')));
    one->setFocus();
    QTest::keyClick(one, Qt::Key_Return);
    // Each key appends its character: "AB" becomes "ABS" by the Morse page, "ABS " by the flags
    // page and "ABS 1" by Enter on the Braille page.
    QTRY_COMPARE(f.Memo1->text(), Text("ABS 1"));
    app.trigger("ActionMorse");
    QCOMPARE(f.Memo2->text(), Text(".- -... ... / .---- "));
}

// A table page prints as a table, a picture page as a sheet of its signs.
void TestMenu::codeTablesPrint() {
    // The pictures are saved before the fixture is built, so they are already there when the
    // program starts. The folder is declared first and therefore outlives the fixture.
    PictureFolder folder;
    folder.save(lettrix::kPlaceholderPicture, signs::DrawPlaceholder());
    // The cast keeps a character above 127 from becoming a negative number in the picture's name.
    for (char c : lettrix::signal_codes::kSignalCharacters)
        folder.save(lettrix::PictureName(lettrix::kFamilyMorse, static_cast<unsigned char>(c)),
                    signs::DrawSign(lettrix::kFamilyMorse, c));
    MenuFixture app(AppFixture::Folder::Current);
    QTemporaryDir dir;
    PdfPreview preview;
    // From here on the print button leads to the PDF preview instead of a dialog.
    platform::SheetDialogs* old = platform::SetSheetDialogs(&preview);
    app.trigger("ActionTables");
    auto* tables = app.form1->findChild<TCodeTables*>();
    QVERIFY(tables->pageHtml(0).contains(QStringLiteral("<td align=\"center\">I/J</td>")));
    // An empty string marks a page that has no table, so its signs have to be drawn instead.
    QVERIFY(tables->pageHtml(5).isEmpty());
    // Pages 0 and 3 are tables and page 5 holds signs, so both ways of printing are used, each
    // with a file of its own.
    for (int page : {0, 3, 5}) {
        preview.file = dir.filePath(QStringLiteral("tafel%1.pdf").arg(page));
        tables->pages()->setCurrentIndex(page);
        QTest::mouseClick(tables->printButton(), Qt::LeftButton);
        // The size shows that a page was really written, not just an empty file created.
        QVERIFY(QFileInfo(preview.file).size() > 1000);
    }
    QCOMPARE(preview.previews, 3);
    QVERIFY(app.errors.messages.isEmpty());
    // The signs carry their pictures.
    FIND_CHILD(QToolButton, s, tables, QStringLiteral("Sign%1_%2").arg(lettrix::kFamilyMorse).arg(int('S')));
    QVERIFY(!s->icon().isNull());
    platform::SetSheetDialogs(old);
}

// Headers in full; codes that print nothing by name; a character without a
// sign in a family says so.
void TestMenu::codeTablesNameWhatHasNoSign() {
    MenuFixture app;
    app.trigger("ActionTables");
    auto* tables = app.form1->findChild<TCodeTables*>();
    FIND_CHILD(QTableWidget, teleprinter, tables, QStringLiteral("Fernschreib-Codes"));
    // The page is shown before the columns are measured, so the widths are those the user sees.
    tables->pages()->setCurrentWidget(teleprinter);
    for (int c = 0; c < teleprinter->columnCount(); ++c) {
        const QString header = teleprinter->horizontalHeaderItem(c)->text();
        // Compares each column's width with that of its header text in the header's own font, so a
        // cut-off title is noticed.
        QVERIFY2(teleprinter->horizontalHeader()->sectionSize(c) >=
                     teleprinter->horizontalHeader()->fontMetrics().horizontalAdvance(header),
                 qPrintable(header));
    }
    QCOMPARE(teleprinter->horizontalHeaderItem(2)->text(), QStringLiteral("CCITT-2 gespiegelt"));
    FIND_CHILD(QTableWidget, ascii, tables, QStringLiteral("ASCII-Code"));
    // The table begins at code 32, so a code's row is the code less 32: 65 stands in row 33.
    auto name = [ascii](int code) { return ascii->item(code - 32, 0)->text(); };
    QCOMPARE(name(32), QStringLiteral("Leerzeichen"));
    QCOMPARE(name(65), QStringLiteral("A"));
    QCOMPARE(name(127), QStringLiteral("Steuerzeichen DEL (L\u00F6schen)"));
    QCOMPARE(name(128), QStringLiteral("\u20AC"));
    // 157 is one of the codes that Windows-1252 leaves unassigned. The loop below ends at 160, the
    // no-break space; trimmed() would remove it, so that row needs a name too.
    QCOMPARE(name(157), QStringLiteral("Steuerzeichen OSC (nicht belegt)"));
    // Every code from 127 to 160 shows something visible.
    for (int code = 127; code <= 160; ++code)
        QVERIFY2(!name(code).trimmed().isEmpty(), qPrintable(QString::number(code)));
    // Gives a null pointer when the family has no key for the character. Characters without a sign
    // must therefore still have a key, one that says so.
    auto key = [tables](int family, char c) {
        return tables->findChild<QToolButton*>(QStringLiteral("Sign%1_%2").arg(family).arg(int(c)));
    };
    for (char c : {'.', ',', '(', ' '}) {
        // The missing sign is told in the accessible name as well as in the visible text, so a
        // screen reader announces it too.
        QVERIFY(key(lettrix::kFamilyFlags, c)->accessibleName().endsWith(QStringLiteral(", kein Signal")));
        QVERIFY(key(lettrix::kFamilyFlags, c)->text().contains(QStringLiteral("kein Signal")));
    }
    QVERIFY(key(lettrix::kFamilySemaphore, '.')->text().contains(QStringLiteral("kein Signal")));
    // The space differs between the families: the semaphore has a sign for it, the flags do not.
    QVERIFY(!key(lettrix::kFamilySemaphore, ' ')->text().contains(QStringLiteral("kein Signal")));
    QVERIFY(!key(lettrix::kFamilyFlags, 'A')->text().contains(QStringLiteral("kein Signal")));
    // The signs the Braille and Morse codes have besides the pictures'.
    for (const auto& [family, c] : {std::pair{lettrix::kFamilyBraille, '.'}, std::pair{lettrix::kFamilyBraille, ':'},
                                    std::pair{lettrix::kFamilyBraille, '!'}, std::pair{lettrix::kFamilyMorse, '?'},
                                    std::pair{lettrix::kFamilyMorse, '@'}})
        QVERIFY2(!key(family, c)->text().contains(QStringLiteral("kein Signal")), qPrintable(key(family, c)->text()));
}

// Code-Tafeln and Pictavo open centred on the main window, in front, with
// the focus.
void TestMenu::childWindowsOpenOnTheMainWindow() {
    MenuFixture app;
    TForm1& f = *app.form1;
    // Moves the window away from the corner, so a child placed at a default position is unlikely
    // to pass as centred.
    f.move(200, 100);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    app.trigger("ActionTables");
    auto* tables = f.findChild<TCodeTables*>();
    QVERIFY(QTest::qWaitForWindowActive(tables));
    // Centred up to the frame, which the window system adds once it shows.
    QVERIFY((tables->frameGeometry().center() - f.frameGeometry().center()).manhattanLength() <= 8);
    // Closed before the next window opens, so that it does not compete for the activation.
    tables->close();

    app.setInput("ab");
    // The text is cleaned first; Button2 then opens the second form with it.
    AppFixture::click(f.BitBtn4);
    AppFixture::click(f.Button2);
    TForm2& g = *app.form2;
    QVERIFY(QTest::qWaitForWindowActive(&g));
    QCOMPARE(QApplication::focusWidget(), g.BitBtn2);
    // Larger than the main window: centred on it as far as the screen lets.
    const QRect screen = f.screen()->availableGeometry();
    // The top left corner must stay on the screen, or the title bar could be out of reach.
    QVERIFY(screen.contains(g.frameGeometry().topLeft()));
    // Either the centres agree within 8 pixels in height, or the window was pushed against the
    // upper or lower edge of the screen.
    QVERIFY(std::abs(g.frameGeometry().center().y() - f.frameGeometry().center().y()) <= 8 ||
            g.frameGeometry().top() == screen.top() || g.frameGeometry().bottom() == screen.bottom());
}

// Supplies main() with the QApplication that widgets and clipboard need, and runs the slots of
// TestMenu. The include after it is required because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"

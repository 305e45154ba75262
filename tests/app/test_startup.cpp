// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up before its windows: Qt's texts in German, the
// program icon, and the options of the command line.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/CommandLine.h"
#include "platform/ProgramIcon.h"
#include "platform/Translations.h"

using lettrix::CommandLine;
using Action = lettrix::CommandLine::Action;

// Checks what is set up before a window opens, without opening one. The German translators go onto
// the application object first, and the menu and button texts compared later depend on that.
// Command lines are checked by a table: commandLine_data() fills typed columns, and QtTest runs
// commandLine() once for each row, fetching the columns by the same names and types. The action
// travels through such a column as a QVariant, so its enum has to be declared as a metatype here.
Q_DECLARE_METATYPE(Action)

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qtSpeaksGerman();
    void programIcon();
    void commandLine_data();
    void commandLine();
    void helpListsTheOptions();
};

// QtTest calls this slot before the others and skips them if it fails. The cast holds because
// QTEST_MAIN below creates a QApplication when Qt Widgets is in use.
void TestStartup::initTestCase() {
    QVERIFY(platform::InstallGermanTranslations(static_cast<QApplication&>(*QCoreApplication::instance())));
}

void TestStartup::qtSpeaksGerman() {
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Kopieren"));

    // The context menu of a pane: every entry translated.
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("Text"));
    edit.selectAll();
    // The caller owns this menu although the editor is its parent. Declared after the editor, it
    // is destroyed first and so is not deleted twice.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList english{QStringLiteral("Undo"),      QStringLiteral("Redo"),  QStringLiteral("Cut"),
                              QStringLiteral("Copy"),      QStringLiteral("Paste"), QStringLiteral("Delete"),
                              QStringLiteral("Select All")};
    int entries = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        ++entries;
        // An entry can carry its shortcut after a tab and an accelerator mark: "&Copy\tCtrl+C"
        // becomes "Copy". Without this the English words would never match and an untranslated
        // menu would pass.
        const QString text = action->text().section(u'\t', 0, 0).remove(u'&');
        QVERIFY2(!english.contains(text), qPrintable(text));
    }
    // An empty menu would pass the loop without a single check.
    QVERIFY(entries >= 6);

    // The buttons of the standard dialogs (accelerators depend on the theme).
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Abbrechen"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Ja"));
}

void TestStartup::programIcon() {
    const QIcon icon = platform::ProgramIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // Asked before drawing, because QIcon scales a larger picture down when a size is absent,
        // and pixmap() alone would hide the gap.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // Drawn, not an empty square.
        const QImage image = icon.pixmap(size).toImage();
        QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() == 255, qPrintable(QString::number(size)));
    }
}

void TestStartup::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << Action::Run << QString() << QString();
    QTest::newRow("--pictures DIR") << QStringList{"--pictures", "/x y"} << Action::Run << "/x y" << QString();
    QTest::newRow("--pictures=DIR") << QStringList{"--pictures=rel"} << Action::Run << "rel" << QString();
    // "offscreen" is the value of -platform and must not count as a stray argument, as text.txt
    // does below.
    QTest::newRow("Qt's options pass") << QStringList{"-platform", "offscreen", "-reverse", "--pictures", "p"}
                                       << Action::Run << "p" << QString();
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << QString() << QString();
    // The folder read before --help is kept, and --bogus after it is no longer reported.
    QTest::newRow("--help ends the reading")
        << QStringList{"--pictures", "p", "--help", "--bogus"} << Action::Help << "p" << QString();
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << QString() << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Error << QString()
                                    << "Unbekannte Option: --bogus";
    QTest::newRow("single dash unknown") << QStringList{"-x"} << Action::Error << QString() << "Unbekannte Option: -x";
    QTest::newRow("stray argument") << QStringList{"text.txt"} << Action::Error << QString()
                                    << "Unerwartetes Argument: text.txt";
    const QString noFolder = QStringLiteral("Die Option --pictures verlangt einen Ordner.");
    QTest::newRow("--pictures at the end") << QStringList{"--pictures"} << Action::Error << QString() << noFolder;
    QTest::newRow("--pictures=") << QStringList{"--pictures="} << Action::Error << QString() << noFolder;
}

void TestStartup::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    const CommandLine line = lettrix::ParseCommandLine(arguments);
    QCOMPARE(line.action, action);
    // The folder is left open after an error; the error text is compared in every row and must be
    // empty for the other actions.
    if (action != Action::Error) QCOMPARE(line.pictureFolder, folder);
    QCOMPARE(line.error, error);
}

void TestStartup::helpListsTheOptions() {
    const QString help = lettrix::HelpText();
    for (const char* option : {"--pictures ORDNER", "--version", "--help"})
        QVERIFY(help.contains(QLatin1String(option)));
    QVERIFY(lettrix::VersionText().startsWith(QStringLiteral("lettrix ")));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pictures come from: the working directory when it holds them,
// else the picture set beside the program (installed or in the build tree),
// or the folder given by --pictures; when no folder holds them the error
// names where they were looked for.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app_fixture.h"
#include "core/graphic/picture_names.h"
#include "picture_folder.h"
#include "platform/PictureCell.h"
#include "platform/PictureSource.h"

using lettrix::Text;
using lettrix::TextView;

namespace {

const QString kCannotOpenPlaceholder = QStringLiteral("Datei \u201Eflag0.bmp\u201C kann nicht ge\u00F6"
                                                      "ffnet werden: ");

// Writes a 59 x 59 picture of one colour into a folder, making the folder.
void WritePicture(const QString& folder, TextView name, const QColor& colour) {
    QImage image(59, 59, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(folder);
    if (!image.save(QDir(folder).filePath(PathOf(name)), "BMP")) qFatal("cannot write a picture");
}

// A program folder ("<root>/bin") with room for an installed picture set
// ("<root>/share/lettrix/pictures") and a built one ("<root>/bin/pictures").
struct ProgramTree {
    QTemporaryDir root;
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
    QString installed() const { return root.filePath(QStringLiteral("share/lettrix/pictures")); }
    QString built() const { return root.filePath(QStringLiteral("bin/pictures")); }
};

// Puts the default setting (the working directory) back after a test.
struct SourceGuard {
    ~SourceGuard() { platform::SetPictureSource({}); }
};

QColor PlaceholderColour(const AppFixture& app) { return app.form2->CodeImages[0]->picture().pixelColor(30, 30); }

}  // namespace

class TestPictureSource : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void fallbackFolderFillsTheGrid();
    void noFolderHoldsThePictures_data();
    void noFolderHoldsThePictures();
};

// Which folder the placeholder is read from, for the folders holding one.
void TestPictureSource::choice_data() {
    QTest::addColumn<bool>("inWorkingDir");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("given");  // relative to the working directory
    QTest::addColumn<QColor>("shown");
    QTest::newRow("working directory wins") << true << true << true << QString() << QColor(Qt::red);
    QTest::newRow("installed set") << false << true << true << QString() << QColor(Qt::green);
    QTest::newRow("build tree") << false << false << true << QString() << QColor(Qt::blue);
    QTest::newRow("--pictures over the rest") << true << true << true << QStringLiteral("mine") << QColor(Qt::yellow);
}

void TestPictureSource::choice() {
    QFETCH(bool, inWorkingDir);
    QFETCH(bool, installed);
    QFETCH(bool, built);
    QFETCH(QString, given);
    QFETCH(QColor, shown);
    SourceGuard guard;
    PictureFolder workingDir;
    ProgramTree tree;
    if (inWorkingDir) WritePicture(QStringLiteral("."), lettrix::kPlaceholderPicture, Qt::red);
    if (installed) WritePicture(tree.installed(), lettrix::kPlaceholderPicture, Qt::green);
    if (built) WritePicture(tree.built(), lettrix::kPlaceholderPicture, Qt::blue);
    if (!given.isEmpty()) WritePicture(given, lettrix::kPlaceholderPicture, Qt::yellow);

    const platform::PictureSource source = platform::FindPictureSource(given, tree.bin());
    QVERIFY(source.searched.isEmpty());
    if (!given.isEmpty()) QVERIFY(QDir::isAbsolutePath(source.folder));
    platform::SetPictureSource(source);
    AppFixture app(AppFixture::Folder::Current);
    QVERIFY(app.errors.messages.isEmpty());
    QCOMPARE(PlaceholderColour(app), shown);
}

// Started from a folder without pictures, the program reads them from beside
// itself, at start-up and for every later pass; the working directory may
// change meanwhile.
void TestPictureSource::fallbackFolderFillsTheGrid() {
    SourceGuard guard;
    PictureFolder workingDir;
    ProgramTree tree;
    for (TextView name : {"flag0.bmp", "flaga.bmp", "flagb.bmp"}) WritePicture(tree.built(), name, ColourOf(name));
    platform::SetPictureSource(platform::FindPictureSource(QString(), tree.bin()));
    AppFixture app(AppFixture::Folder::Current);
    QVERIFY(app.errors.messages.isEmpty());
    QVERIFY(app.form2->CodeImages[311] != nullptr);
    PictureFolder elsewhere;
    app.setInput("ab");
    AppFixture::click(app.form1->BitBtn4);
    AppFixture::click(app.form1->Button2);
    AppFixture::click(app.form2->BitBtn2);
    QVERIFY(app.errors.messages.isEmpty());
    QCOMPARE(app.form2->CodeImages[0]->pictureName(), Text("flaga.bmp"));
    QCOMPARE(app.form2->CodeImages[1]->picture().pixelColor(30, 30), ColourOf("flagb.bmp"));
    QCOMPARE(app.form2->CodeImages[2]->picture().pixelColor(30, 30), ColourOf("flag0.bmp"));
}

// The start-up error names every folder tried; the grid stops at the first
// cell as before.
void TestPictureSource::noFolderHoldsThePictures_data() {
    QTest::addColumn<bool>("given");
    QTest::newRow("searched") << false;
    QTest::newRow("--pictures") << true;
}

void TestPictureSource::noFolderHoldsThePictures() {
    QFETCH(bool, given);
    SourceGuard guard;
    PictureFolder workingDir;
    ProgramTree tree;
    // A set beside the program does not count once a folder is given.
    if (given) WritePicture(tree.built(), lettrix::kPlaceholderPicture, Qt::blue);
    const QString folder = given ? QDir::current().filePath(QStringLiteral("nowhere")) : QString();
    platform::SetPictureSource(platform::FindPictureSource(folder, tree.bin()));
    AppFixture app(AppFixture::Folder::Current);

    const QString searched =
        given ? folder : QStringList{QDir::currentPath(), tree.installed(), tree.built()}.join(QStringLiteral(", "));
    // A folder given that is not there is named as the reason.
    const QString reason = given ? QStringLiteral("den Ordner \u201E%1\u201C gibt es nicht").arg(folder)
                                 : QStringLiteral("die Datei oder den Ordner gibt es nicht");
    QCOMPARE(app.errors.messages,
             QStringList{kCannotOpenPlaceholder + reason + QStringLiteral(" (gesucht in: ") + searched + u')'});
    QCOMPARE(app.form2->findChildren<platform::PictureCell*>().size(), 1);
    // Loads by hand raise the same.
    try {
        platform::LoadBitmapFile("flaga.bmp");
        QFAIL("no error");
    } catch (const platform::Error& e) {
        QCOMPARE(e.message(), QStringLiteral("Datei \u201Eflaga.bmp\u201C kann nicht ge\u00F6"
                                             "ffnet werden: ") +
                                  reason + QStringLiteral(" (gesucht in: ") + searched + u')');
    }
}

QTEST_MAIN(TestPictureSource)
#include "test_picture_source.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The graphic code window: its grid, "Code eintragen" in the four picture
// families, every way a picture load can fail, hostile picture files, and the
// launchers of the main window. Each test runs in a working directory of its
// own that holds small pictures made by the test.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <random>

#include "app_fixture.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/signal_tables.h"
#include "picture_folder.h"
#include "platform/ClientScroller.h"
#include "platform/PictureCell.h"
#include "signs/SignPainter.h"

using lettrix::Text;
using lettrix::TextView;

namespace {

// The name quoted, so that a space shows, and the reason, as for a file
// that cannot be written.
const QString kCannotOpen = QStringLiteral("Datei \u201E%1\u201C kann nicht ge\u00F6"
                                           "ffnet werden: %2.");
// The reason that fills %2 in kCannotOpen when a file is absent. A folder standing under the
// file's name gives another reason, which its own test spells out.
const QString kMissing = QStringLiteral("die Datei oder den Ordner gibt es nicht");
// Only %1, the file name, is filled in. hostileFiles compares the start of a message with this
// text, so whatever reason the loader adds after it may differ from file to file.
const QString kInvalidBitmap = QStringLiteral("Bitmap ist ung\u00FC"
                                              "ltig: \u201E%1\u201C");

using Names = QList<QByteArray>;

// The names the 312 cells show, in cell order.
QList<QByteArray> CellNames(const TForm2& f) {
    QList<QByteArray> names;
    for (const platform::PictureCell* cell : f.CodeImages)
        names << (cell ? QByteArray::fromStdString(cell->pictureName()) : QByteArray("<none>"));
    return names;
}

// The first names given, the placeholder in every further cell.
QList<QByteArray> Grid(const QList<QByteArray>& first, const QByteArray& rest = "flag0.bmp") {
    // An empty list gives a grid of placeholders alone, and {"flaga.bmp"} gives that name followed
    // by 311 times the rest. A list that is already full comes back unchanged.
    QList<QByteArray> names = first;
    while (names.size() < lettrix::kPictureCellCount) names << rest;
    return names;
}

// Every cell holds the pixels of the file it names.
bool CellsShowTheirFiles(const TForm2& f) {
    // Cells that are missing or carry no name are passed over, so a grid without any picture also
    // counts as true. The callers therefore compare CellNames as well.
    for (const platform::PictureCell* cell : f.CodeImages) {
        if (cell == nullptr || cell->pictureName().empty()) continue;
        // The point (30, 30) lies near the middle of a 59 x 59 picture. A picture of 30 pixels or
        // less in either direction has no such point, gives an invalid colour and so fails the
        // comparison.
        if (cell->picture().pixelColor(30, 30) != ColourOf(cell->pictureName())) return false;
    }
    return true;
}

// The captions tell whether a pass has begun: the tests expect Letters() after start and Numbers()
// after "Code eintragen", even when that pass stops at a missing file.
QStringList Captions(const TForm2& f) {
    QStringList captions;
    for (const platform::Label* l : f.LetterLabels) captions << l->text();
    return captions;
}

// Plain numbers without leading zeros, "1" to "26", one for each of the 26 columns.
QStringList Numbers() {
    QStringList l;
    for (int i = 1; i <= 26; ++i) l << QString::number(i);
    return l;
}

QStringList Letters() {
    QStringList l;
    for (char c = 'A'; c <= 'Z'; ++c) l << QString(QChar(c));
    return l;
}

// "Code eintragen" for a text in a family, pressed in the shown window.
void Fill(AppFixture& app, TextView work, int family) {
    // The state is written directly, without a launcher of the main window, so the group box title
    // and the other controls a launcher sets stay as they were.
    app.state.WorkText = Text(work);
    app.state.GraphicMode = static_cast<std::uint8_t>(family);
    // A pass leaves the button disabled, and a click on a disabled button does nothing. Enabling
    // it here lets one test call Fill several times.
    app.form2->BitBtn2->setEnabled(true);
    app.form2->show();
    AppFixture::click(app.form2->BitBtn2);
}

// ---- BMP files written byte by byte

void Put16(QByteArray& b, quint32 v) {
    // BMP numbers are stored with the low byte first: 0x1234 becomes the bytes 34 12. Bits above
    // the sixteenth are dropped.
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, quint32 v) {
    // The low half goes first, so the whole number is little-endian too: 0x00FF0000 becomes 00 00
    // FF 00.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The fields a test may change before MakeBmp writes the file. The defaults describe a sound 59 x
// 59 picture of 24 bits, so a test that changes one field gets a file that is odd in that respect
// alone.
struct BmpHeader {
    // Signed, as in the file format, so that a test can ask for a negative width or a top-down
    // picture with a negative height.
    qint32 width = 59;
    qint32 height = 59;
    quint16 planes = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    qint64 pixelBytes = -1;  // -1: exactly the rows the header asks for
    // Data given here wins over pixelBytes; an empty array counts as not given.
    QByteArray pixels;       // when given, the pixel data itself
};

// A BMP with a 40-byte header; images of up to 8 bits get a full colour table
// whose entry 0 is red.
QByteArray MakeBmp(const std::function<void(BmpHeader&)>& edit = {}) {
    BmpHeader h;
    if (edit) edit(h);
    // The table follows the depth alone, not coloursUsed: 1 bit gives 2 entries, 8 bits give 256,
    // and even the invalid depth of 7 gives 128. Above 8 bits there is no table.
    const qint64 tableEntries = h.bits <= 8 ? (qint64{1} << h.bits) : 0;
    // A BMP row is padded to a multiple of 4 bytes. For 59 pixels of 24 bits, 1416 bits become 45
    // words or 180 bytes; at 1 bit a pixel the row takes 8 bytes. The sum is done in 64 bits so
    // that extreme widths do not overflow.
    const qint64 stride = (qint64{h.width} * h.bits + 31) / 32 * 4;
    QByteArray pixels = h.pixels;
    if (pixels.isEmpty())
        pixels = QByteArray(h.pixelBytes >= 0 ? h.pixelBytes : stride * std::llabs(qint64{h.height}), '\x40');
    // The pixels follow the 14-byte file header, the 40-byte info header and the table at 4 bytes
    // an entry: offset 54 at 24 bits, 62 at 1 bit and 1078 at 8 bits.
    const quint32 offset = static_cast<quint32>(14 + 40 + tableEntries * 4);
    QByteArray b("BM");
    // The size field counts the bytes really written, so a header that asks for more pixels than
    // there are contradicts this number.
    Put32(b, static_cast<quint32>(offset + pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    // The cast keeps the bit pattern of a negative number: a height of -2 is written as FE FF FF
    // FF, which a reader takes as signed again.
    Put32(b, static_cast<quint32>(h.width));
    Put32(b, static_cast<quint32>(h.height));
    Put16(b, h.planes);
    Put16(b, h.bits);
    Put32(b, h.compression);
    Put32(b, static_cast<quint32>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    // Zero stands for the full table of the depth. A larger number is written as given, while the
    // table below keeps its length.
    Put32(b, h.coloursUsed);
    Put32(b, 0);
    // An entry is stored as blue, green, red and a spare byte, so 0x00FF0000 is red. Pixel data of
    // zeros is thus red at up to 8 bits, and the default filling of 0x40 shows white at 8 bits, as
    // entry 64.
    for (qint64 i = 0; i < tableEntries; ++i) Put32(b, i == 0 ? 0x00FF0000u : 0x00FFFFFFu);
    return b + pixels;
}

// An OS/2 style BMP with the 12-byte header, 24 bits, all pixels blue.
QByteArray CoreHeaderBmp(int width, int height) {
    // Rows are padded as in MakeBmp: 5 pixels need 15 bytes and take 16. With 3 rows that is 48
    // bytes of pixels after the 26 bytes of headers, 74 in all.
    const int stride = (width * 24 + 31) / 32 * 4;
    QByteArray b("BM");
    Put32(b, static_cast<quint32>(26 + stride * height));
    Put32(b, 0);
    Put32(b, 26);
    Put32(b, 12);
    // This header holds width and height in 16 bits each, where the 40-byte header has 32. A
    // reader that assumes one layout for both would take the fields after them from the wrong
    // place.
    Put16(b, static_cast<quint32>(width));
    Put16(b, static_cast<quint32>(height));
    Put16(b, 1);
    Put16(b, 24);
    for (int y = 0; y < height; ++y) {
        QByteArray row(stride, '\0');
        // Pixels are stored as blue, green, red. Setting the first byte of each three and leaving
        // the others zero gives pure blue, so a reader that swaps red and blue is caught.
        for (int x = 0; x < width; ++x) row[3 * x] = '\xFF';
        b += row;
    }
    return b;
}

// Bitmaps from Qt's own writer, beside those MakeBmp puts together by hand. The buffer keeps them
// in memory, so the test decides under which name the bytes reach the folder.
QByteArray SavedBmp(QImage::Format format) {
    QImage image(59, 59, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(format).save(&buffer, "BMP");
    return buffer.data();
}

// A sound picture of another format. Stored as flaga.bmp it must be refused as an invalid bitmap,
// so a loader that recognises the format by content and accepts it would fail the test.
QByteArray Png() {
    QImage image(59, 59, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

}  // namespace

// Qt Test runs the slots one by one, and a slot ending in _data supplies the rows for the test of
// that name. Where a test uses both, it makes the PictureFolder before the AppFixture: the windows
// load flag0.bmp while they are built, and at the end the application goes before its folder does.
class TestGraphicWindow : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void cellDrawsAtOwnSizeFromTopLeft();
    void codeEintragenShowsTheText_data();
    void filledGridInSightOnASmallScreen();
    void codeEintragenShowsTheText();
    void onlyTheFirst312CharactersAreShown();
    void eachPassReadsTheFilesAgain();
    void missingFileMidPass();
    void missingPlaceholderAtPassKeepsEarlierPictures();
    void editedTextTakesEveryCharacter_data();
    void editedTextTakesEveryCharacter();
    void folderByThePicturesNameFailsLikeAMissingFile();
    void missingPlaceholderAtStartUp();
    void hostileFiles_data();
    void hostileFiles();
    void otherSoundBitmapsLoad_data();
    void otherSoundBitmapsLoad();
    void launchers_data();
    void launchers();
    void launcherSequences();
    void closingOnlyHides();
};

void TestGraphicWindow::startState() {
    PictureFolder folder;
    // The placeholder is the one file the start needs. Without it an error is reported and the
    // grid is cut short, as missingPlaceholderAtStartUp shows.
    folder.picture("flag0.bmp");
    AppFixture app(AppFixture::Folder::Current);
    TForm2& f = *app.form2;
    QVERIFY(app.errors.messages.isEmpty());
    QVERIFY(f.isHidden());
    QCOMPARE(f.windowTitle(), QStringLiteral("Pictavo"));
    QCOMPARE(f.GroupBox1->title(), QStringLiteral("Flaggenzeichen"));
    QCOMPARE(f.GroupBox1->geometry(), QRect(8, 8, 1633, 817));
    QCOMPARE(f.BitBtn2->text(), QStringLiteral("Code eintragen"));
    QCOMPARE(f.BitBtn2->geometry(), QRect(1328, 832, 145, 25));
    QCOMPARE(f.BitBtn1->geometry(), QRect(1488, 832, 147, 25));
    QVERIFY(f.BitBtn2->isEnabled());
    QCOMPARE(Captions(f), Letters());
    for (int i = 0; i < 26; ++i) {
        QCOMPARE(f.LetterLabels[i]->parentWidget(), f.GroupBox1);
        // The captions move in the same steps of 61 pixels as the cells, each 24 pixels to the
        // right of its column's left edge.
        QCOMPARE(f.LetterLabels[i]->pos(), QPoint(45 + 61 * i, 15));
        // The window itself is still hidden, so isVisible() would be false for all its controls.
        // isVisibleTo asks whether the label would show once the window does.
        QVERIFY(f.LetterLabels[i]->isVisibleTo(&f));
    }
    for (int n = 0; n < 312; ++n) {
        const platform::PictureCell* cell = f.CodeImages[n];
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->parentWidget(), f.GroupBox1);
        // The cells run row by row, 26 to a row and 12 rows, with 2 pixels between columns and 6
        // between rows. Cell 27 is column 1 of row 1 and lies at (82, 100).
        QCOMPARE(cell->geometry(), QRect(21 + 61 * (n % 26), 35 + 65 * (n / 26), 59, 59));
        QVERIFY(cell->isVisibleTo(&f));
    }
    // Cell 311 is column 25 of row 11 and starts at (1546, 750). QRect counts its last pixel as
    // inside, so the corner is one less than start plus 59.
    QCOMPARE(f.CodeImages[311]->geometry().bottomRight(), QPoint(1605 - 1, 809 - 1));
    // After a full pass the index stands one past the last cell. A load that fails leaves it at
    // the cell that failed, which other tests rely on.
    QCOMPARE(f.CellIndex, 312);
    QCOMPARE(CellNames(f), Grid({}));
    QVERIFY(CellsShowTheirFiles(f));
}

void TestGraphicWindow::cellDrawsAtOwnSizeFromTopLeft() {
    PictureFolder folder;
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    folder.save("small.bmp", small);
    QImage large(100, 90, QImage::Format_RGB32);
    // Each pixel gets a colour of its own, at most 198 and 178, so they fit a byte. Comparing two
    // corners is then enough to tell clipping from scaling or shifting.
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, qRgb(2 * x, 2 * y, 77));
    folder.save("large.bmp", large);

    QWidget host;
    host.resize(200, 200);
    auto* cell = new platform::PictureCell(&host);
    cell->setGeometry(10, 10, 59, 59);
    host.show();

    cell->loadFromFile("small.bmp");
    // grab() paints the cell into a picture of its own, so what is checked is the drawing and not
    // the stored image. The sizes compared here hold at a device pixel ratio of 1.
    QImage shown = cell->grab().toImage();
    QCOMPARE(shown.size(), QSize(59, 59));
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(19, 9), QColor(Qt::red));
    QVERIFY(shown.pixelColor(20, 9) != QColor(Qt::red));   // not stretched
    // Centred in 59 x 59, the small picture would cover x 19 to 38 and y 24 to 33, and this point
    // would be red.
    QVERIFY(shown.pixelColor(29, 29) != QColor(Qt::red));  // not centred

    cell->loadFromFile("large.bmp");
    shown = cell->grab().toImage();
    QCOMPARE(shown.size(), QSize(59, 59));
    QCOMPARE(shown.pixel(0, 0), large.pixel(0, 0));
    QCOMPARE(shown.pixel(58, 58), large.pixel(58, 58));  // clipped, not scaled down

    // A failed load keeps the picture.
    QVERIFY_THROWS_EXCEPTION(platform::Error, cell->loadFromFile("missing.bmp"));
    // Name and picture must stay together: if the name changed before the load succeeded, the cell
    // would claim a file it does not show.
    QCOMPARE(cell->pictureName(), Text("large.bmp"));
    QCOMPARE(cell->picture().size(), QSize(100, 90));
}

void TestGraphicWindow::codeEintragenShowsTheText_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("work");
    QTest::addColumn<Names>("first");
    // Outside Morse the last character of the name is the byte plus 0x20, so 'A' (0x41) gives "a".
    // The same sum explains the odder names below, such as "W" for '7' (0x37) and "@" for the
    // space (0x20).
    QTest::newRow("ABC flags") << 1 << QByteArray("ABC") << Names{"flaga.bmp", "flagb.bmp", "flagc.bmp"};
    QTest::newRow("ABC semaphore") << 2 << QByteArray("ABC") << Names{"winka.bmp", "winkb.bmp", "winkc.bmp"};
    QTest::newRow("ABC Braille") << 3 << QByteArray("ABC") << Names{"braillea.bmp", "brailleb.bmp", "braillec.bmp"};
    QTest::newRow("ABC Morse") << 4 << QByteArray("ABC") << Names{"morsea.bmp", "morseb.bmp", "morsec.bmp"};
    QTest::newRow("empty") << 1 << QByteArray() << Names{};
    QTest::newRow("flags digits marks space")
        << 1 << QByteArray("7 .(;") << Names{"flagW.bmp", "flag@.bmp", "flagN.bmp", "flagH.bmp", "flag[.bmp"};
    // Morse keeps digits, marks and the space as they are in the name, so a full stop gives two
    // dots in a row and a space stands before ".bmp".
    QTest::newRow("Morse digits marks space")
        << 4 << QByteArray("7 .,-(;")
        << Names{"morse7.bmp", "morse .bmp", "morse..bmp", "morse,.bmp", "morse-.bmp", "morse(.bmp", "morse;.bmp"};
    QTest::newRow("Morse slash: a file in the folder morse")
        << 4 << QByteArray("S/S") << Names{"morses.bmp", "morse/.bmp", "morses.bmp"};
    // The text is in single bytes of the Windows code page, one byte to a cell: 0xC4 and 0xDF plus
    // 0x20 give 0xE4 and 0xFF. 0xFF is the sum, not the letter's own code.
    QTest::newRow("umlauts") << 1 << QByteArray("\xC4\xDF") << Names{"flag\xE4.bmp", "flag\xFF.bmp"};
    // The carriage return, 0x0D, becomes 0x2D, the hyphen. That is a name a file can carry, and
    // since the test puts such a file in place, no error may come up.
    QTest::newRow("CR under flags") << 1 << QByteArray("A\r") << Names{"flaga.bmp", "flag-.bmp"};
}

void TestGraphicWindow::codeEintragenShowsTheText() {
    QFETCH(int, family);
    QFETCH(QByteArray, work);
    QFETCH(Names, first);
    PictureFolder folder;
    // The files of the row are made before the application starts. The placeholder is needed in
    // each row, also for the cells after the text.
    folder.picture("flag0.bmp");
    for (const QByteArray& name : first) folder.picture(name.toStdString());
    AppFixture app(AppFixture::Folder::Current);
    Fill(app, work.toStdString(), family);
    QVERIFY2(app.errors.messages.isEmpty(), qPrintable(app.errors.messages.join(u'|')));
    QCOMPARE(CellNames(*app.form2), Grid(first));
    QVERIFY(CellsShowTheirFiles(*app.form2));
    QCOMPARE(Captions(*app.form2), Numbers());
    QCOMPARE(app.form2->CellIndex, 312);
    // The button stays disabled after a pass until a launcher enables it again.
    QVERIFY(!app.form2->BitBtn2->isEnabled());
    // On disk the umlaut names are UTF-8.
    if (work.startsWith('\xC4')) QVERIFY(QFile::exists(QStringLiteral("flag\u00E4.bmp")));
}

// On a window smaller than its controls, the focus on the buttons has
// scrolled to them; the filled grid is shown from its first row.
void TestGraphicWindow::filledGridInSightOnASmallScreen() {
    PictureFolder folder;
    folder.picture("flag0.bmp");
    folder.picture("flaga.bmp");
    AppFixture app(AppFixture::Folder::Current);
    auto* scroller = app.form2->findChild<platform::ClientScroller*>();
    QVERIFY(scroller != nullptr);
    app.form2->show();
    // The group box alone is 1633 pixels wide and 817 high, so at this size both directions need
    // scrolling.
    app.form2->resize(800, 500);
    QVERIFY(scroller->vertical()->isVisible());
    scroller->ensureVisible(app.form2->BitBtn2);  // as the focus on it does
    // Without this check the test would prove nothing: a view that had not moved would stand at 0
    // after the pass in any case.
    QVERIFY(scroller->vertical()->value() > 0);
    Fill(app, "AAA", 1);
    QCOMPARE(scroller->horizontal()->value(), 0);
    QCOMPARE(scroller->vertical()->value(), 0);
    // The first cell, in the client area: the group box at (8, 8), the cell
    // at (21, 35) in it.
    QVERIFY(scroller->visibleClientRect().contains(QRect(8 + 21, 8 + 35, 59, 59)));
}

void TestGraphicWindow::onlyTheFirst312CharactersAreShown() {
    PictureFolder folder;
    folder.pictures({"flag0.bmp", "flaga.bmp", "flagb.bmp", "flagc.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    // 88 characters more than the 312 cells take. The surplus must be dropped without a message,
    // and a pass that ran on would go past the end of the grid.
    Text work(400, 'A');
    work[311] = 'B';  // character 312, the last cell (row 11, column 25)
    work[312] = 'C';  // character 313, never shown
    Fill(app, work, 1);
    QVERIFY(app.errors.messages.isEmpty());
    // flagc.bmp is in the folder, so its absence from the grid comes from the cut after 312
    // characters and not from a failed load.
    QList<QByteArray> expected(312, "flaga.bmp");
    expected[311] = "flagb.bmp";
    QCOMPARE(CellNames(*app.form2), expected);
    QCOMPARE(app.form2->CodeImages[311]->geometry().topLeft(), QPoint(21 + 61 * 25, 35 + 65 * 11));
    QVERIFY(CellsShowTheirFiles(*app.form2));
}

void TestGraphicWindow::eachPassReadsTheFilesAgain() {
    PictureFolder folder;
    folder.pictures({"flag0.bmp", "flaga.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    Fill(app, "A", 1);
    QCOMPARE(app.form2->CodeImages[0]->picture().pixelColor(30, 30), ColourOf("flaga.bmp"));
    QImage changed(59, 59, QImage::Format_RGB32);
    changed.fill(QColor(1, 2, 3));
    // The file changes while its name stays the same. A cache by name, or a cell that skips
    // loading a name it already shows, would keep the old colour in cell 0.
    folder.save("flaga.bmp", changed);
    Fill(app, "AA", 1);
    QCOMPARE(app.form2->CodeImages[0]->picture().pixelColor(30, 30), QColor(1, 2, 3));
    QCOMPARE(app.form2->CodeImages[1]->picture().pixelColor(30, 30), QColor(1, 2, 3));
}

void TestGraphicWindow::missingFileMidPass() {
    PictureFolder folder;
    folder.pictures({"flag0.bmp", "morsea.bmp", "morseb.bmp", "morsec.bmp", "morsed.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    // Six cells filled beforehand, one more than the next text has characters, so pictures left
    // over from this pass would show in the cells from 2 to 5.
    Fill(app, "DDDDDD", 4);  // earlier pictures in the first cells
    QCOMPARE(CellNames(*app.form2), Grid(QList<QByteArray>(6, "morsed.bmp")));
    Fill(app, "ABXCD", 4);
    // One message for the whole pass: it stops at X, and the C and D after it are not loaded
    // although their files exist.
    QCOMPARE(app.errors.messages, QStringList{kCannotOpen.arg(QStringLiteral("morsex.bmp"), kMissing)});
    // Before the failing cell this pass's pictures; from it on the placeholder
    // of this pass.
    QCOMPARE(CellNames(*app.form2), Grid({"morsea.bmp", "morseb.bmp"}));
    QVERIFY(CellsShowTheirFiles(*app.form2));
    // X is the third character, so the index rests at 2, the cell whose load failed.
    QCOMPARE(app.form2->CellIndex, 2);
    QCOMPARE(Captions(*app.form2), Numbers());
    QVERIFY(!app.form2->BitBtn2->isEnabled());
    QVERIFY(app.form2->isVisible());
}

void TestGraphicWindow::missingPlaceholderAtPassKeepsEarlierPictures() {
    PictureFolder folder;
    folder.pictures({"flag0.bmp", "winka.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    Fill(app, "AAA", 2);
    // The file goes after a good pass. The next pass needs the placeholder first and fails before
    // it has touched a cell, so the three old pictures stay although the new text has one
    // character.
    folder.remove("flag0.bmp");
    Fill(app, "A", 2);
    QCOMPARE(app.errors.messages, QStringList{kCannotOpen.arg(QStringLiteral("flag0.bmp"), kMissing)});
    QCOMPARE(CellNames(*app.form2), Grid({"winka.bmp", "winka.bmp", "winka.bmp"}));
    // The failure comes before the first cell, unlike in missingFileMidPass, where the index stops
    // further on.
    QCOMPARE(app.form2->CellIndex, 0);
    QVERIFY(!app.form2->BitBtn2->isEnabled());
}

// Any text the user edited, in every family: a small letter shows its
// capital's picture, a sign of the code that the picture set has no picture
// for is drawn by the sign painter, and a character without a sign in the
// family keeps the placeholder; one warning names those, each once. A name
// no file can carry is never asked for.
void TestGraphicWindow::editedTextTakesEveryCharacter_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("work");
    QTest::addColumn<Names>("first");
    // Each cell of the text: '-' a file, '*' "kein Signal" for the text's
    // character, else the sign drawn for that character.
    QTest::addColumn<QByteArray>("drawn");
    // Empty when no warning may come up. Otherwise the characters stand in the order in which they
    // first appear; five go by name and the rest as a number, so nine different ones end in "4
    // weitere".
    QTest::addColumn<QString>("warning");
    // The cells' names for a screen reader (none given: not checked); the
    // cells after the text are "leer".
    QTest::addColumn<QStringList>("spoken");
    // The family, from 1 to 4, picks the title. The flag "one" chooses the singular wording and
    // must be set when a single name is listed, even if that name stands for several cells.
    auto warning = [](int family, const QString& names, bool one = false) {
        const char* titles[] = {"Flaggenzeichen", "Signalgast-Code", "Braille-Schrift", "MORSE-Code"};
        return QStringLiteral("%1 hat kein Zeichen f\u00FCr %2: an %3 Stelle steht \u201Ekein Signal\u201C.")
            .arg(QString::fromLatin1(titles[family - 1]), names,
                 one ? QStringLiteral("seiner") : QStringLiteral("ihrer"));
    };
    // The character is given in UTF-8 here, while the text of the row is in single bytes. Small
    // letters are read out as typed, although they show their capital's picture.
    auto sign = [](const char* c) { return QStringLiteral("Zeichen \u201E%1\u201C").arg(QString::fromUtf8(c)); };
    const QString noSignal = QStringLiteral(", kein Signal");
    const QString lineBreak = QStringLiteral("Zeilenumbruch, kein Signal");
    const char* prefixes[] = {"flag", "wink", "braille", "morse"};
    for (int family = 1; family <= 4; ++family) {
        const QByteArray p = prefixes[family - 1];
        // Morse has the space itself in the name, the other families the "@" that 0x20 plus 0x20
        // gives.
        const QByteArray space = family == 4 ? "morse .bmp" : p + "@.bmp";
        const Names ab{p + "a.bmp", p + "b.bmp", space};
        // Under the flags the space is read out as without a signal, yet its picture comes from a
        // file and it causes no warning. The rows therefore mark it "-" and not "*".
        const QStringList spokenAb{
            sign("A"), sign("B"),
            family == 1 ? QStringLiteral("Leerzeichen, kein Signal") : QStringLiteral("Leerzeichen")};
        QTest::addRow("AB cd, %s", p.constData())
            << family << QByteArray("AB cd") << ab + Names{p + "c.bmp", p + "d.bmp"} << QByteArray("-----") << QString()
            << spokenAb + QStringList{sign("c"), sign("d")};
        if (family <= 2) {
            QTest::addRow("AB AeOe, %s", p.constData())
                << family << QByteArray("AB \xC4\xD6") << ab + Names{p + "\xE4.bmp", p + "\xF6.bmp"}
                << QByteArray("---**") << warning(family, QStringLiteral("\u201E\u00C4\u201C und \u201E\u00D6\u201C"))
                << spokenAb + QStringList{sign("\u00C4") + noSignal, sign("\u00D6") + noSignal};
            // The exclamation mark, 0x21, gives a capital "A" in the name, which differs from the
            // picture of the letter A by case alone. The cell must show "kein Signal", so a file
            // found under that name must not be used.
            QTest::addRow("AB sz!, %s", p.constData())
                << family << QByteArray("AB \xDF!") << ab + Names{p + "\xFF.bmp", p + "A.bmp"} << QByteArray("---**")
                << warning(family, QStringLiteral("\u201E\u00DF\u201C und \u201E!\u201C"))
                << spokenAb + QStringList{sign("\u00DF") + noSignal, sign("!") + noSignal};
        } else {
            // Braille and Morse have signs for the umlauts and sharp s.
            QTest::addRow("AB AeOe, %s", p.constData())
                << family << QByteArray("AB \xC4\xD6") << ab + Names{p + "\xE4.bmp", p + "\xF6.bmp"}
                << QByteArray("---\xC4\xD6") << QString() << spokenAb + QStringList{sign("\u00C4"), sign("\u00D6")};
        }
    }
    // Braille has the exclamation mark (its name would be brailleA.bmp),
    // Morse has none.
    QTest::newRow("AB sz!, braille") << 3 << QByteArray("AB \xDF!")
                                     << Names{"braillea.bmp", "brailleb.bmp", "braille@.bmp", "braille\xFF.bmp",
                                              "brailleA.bmp"}
                                     << QByteArray("---\xDF!") << QString() << QStringList();
    // Morse has a sign for the sharp s but none for the exclamation mark, so the two differ within
    // one row, and with one name the warning takes its singular form.
    QTest::newRow("AB sz!, morse") << 4 << QByteArray("AB \xDF!")
                                   << Names{"morsea.bmp", "morseb.bmp", "morse .bmp", "morse\xFF.bmp", "morse!.bmp"}
                                   << QByteArray("---\xDF*") << warning(4, QStringLiteral("\u201E!\u201C"), true)
                                   << QStringList{sign("A"), sign("B"), QStringLiteral("Leerzeichen"), sign("\u00DF"),
                                                  sign("!") + noSignal};
    // Small umlauts are their capitals; a line break has no sign: a cell
    // each for CR and LF, one name in the warning.
    QTest::newRow("small umlauts, line breaks")
        << 3 << QByteArray("\xE4\xF6\xFC\r\n\xE4") << Names{"braille\xE4.bmp", "braille\xF6.bmp", "braille\xFC.bmp",
                                                            "braille-.bmp",    "braille*.bmp",    "braille\xE4.bmp"}
        << QByteArray("\xC4\xD6\xDC**\xC4") << warning(3, QStringLiteral("Zeilenumbruch"), true)
        << QStringList{sign("\u00E4"), sign("\u00F6"), sign("\u00FC"), lineBreak, lineBreak, sign("\u00E4")};
    // CR, LF and CR LF give four cells without a sign here, but "Zeilenumbruch" is named once,
    // before the sharp s because it comes first in the text.
    QTest::newRow("lone CR, lone LF, CR LF under flags")
        << 1 << QByteArray("A\rB\n\xDF\r\n")
        << Names{"flaga.bmp", "flag-.bmp", "flagb.bmp", "flag*.bmp", "flag\xFF.bmp", "flag-.bmp", "flag*.bmp"}
        << QByteArray("-*-****") << warning(1, QStringLiteral("Zeilenumbruch und \u201E\u00DF\u201C"))
        << QStringList{sign("A"), lineBreak, sign("B"), lineBreak, sign("\u00DF") + noSignal, lineBreak, lineBreak};
    // Names no file can carry (LF gives the asterisk, 2 the quote): not
    // asked for.
    QTest::newRow("LF and 2 under flags")
        << 1 << QByteArray("A\nA\x02") << Names{"flaga.bmp", "flag*.bmp", "flaga.bmp", "flag\".bmp"}
        << QByteArray("-*-*") << warning(1, QStringLiteral("Zeilenumbruch und \u201E^B\u201C"))
        << QStringList{sign("A"), lineBreak, sign("A"), QStringLiteral("Steuerzeichen U+0002, kein Signal")};
    // Many without a sign: each once, the first five by name.
    QTest::newRow("many without a sign")
        << 1 << QByteArray("A\x80$%&#\x80*+<>")
        << Names{"flaga.bmp",    "flag\xA0.bmp", "flagD.bmp", "flagE.bmp",  "flagF.bmp", "flagC.bmp",
                 "flag\xA0.bmp", "flagJ.bmp",    "flagK.bmp", "flag\\.bmp", "flag^.bmp"}
        << QByteArray("-") + QByteArray(10, '*')
        << warning(
               1, QStringLiteral("\u201E\u20AC\u201C, \u201E$\u201C, \u201E%\u201C, \u201E&\u201C, \u201E#\u201C und 4 "
                                 "weitere"))
        << QStringList();
}

void TestGraphicWindow::editedTextTakesEveryCharacter() {
    QFETCH(int, family);
    QFETCH(QByteArray, work);
    QFETCH(Names, first);
    QFETCH(QByteArray, drawn);
    QFETCH(QString, warning);
    QFETCH(QStringList, spoken);
    PictureFolder folder;
    folder.picture("flag0.bmp");
    // Every picture of all four families is put in place. A cell that still shows a drawn sign was
    // therefore drawn by choice, not because a file happened to be absent.
    for (int f = lettrix::kFamilyFlags; f <= lettrix::kFamilyMorse; ++f)
        for (char c : lettrix::signal_codes::kSignalCharacters)
            folder.picture(lettrix::PictureName(f, lettrix::Byte(c)));
    // A file by the name the line feed would ask for under flags.
    QFile odd(QStringLiteral("flag*.bmp"));
    // Some systems do not allow an asterisk in a file name. The open then fails, the file is left
    // out, and the test goes on without this extra trap.
    if (odd.open(QIODevice::WriteOnly)) odd.write(SavedBmp(QImage::Format_RGB32));
    odd.close();
    AppFixture app(AppFixture::Folder::Current);
    Fill(app, work.toStdString(), family);
    QVERIFY2(app.errors.messages.isEmpty(), qPrintable(app.errors.messages.join(u'|')));
    QCOMPARE(CellNames(*app.form2), Grid(first));
    // One mark for each byte of the text. The loop below reads work and drawn by the same index,
    // so a row with unequal lengths must stop here.
    QCOMPARE(drawn.size(), work.size());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const platform::PictureCell* cell = app.form2->CodeImages[static_cast<std::size_t>(i)];
        // For a drawn sign the row gives the capital: a small a-umlaut in the text must look
        // exactly like DrawSign for 0xC4. "No signal" is drawn for the character as typed.
        if (drawn[i] == '-')
            QCOMPARE(cell->picture().pixelColor(30, 30), ColourOf(cell->pictureName()));
        else if (drawn[i] == '*')
            QCOMPARE(cell->picture(), signs::DrawNoSignal(family, work[i]));
        else
            QCOMPARE(cell->picture(), signs::DrawSign(family, drawn[i]));
    }
    // The unused cells keep the placeholder's file.
    for (std::size_t i = static_cast<std::size_t>(work.size()); i < app.form2->CodeImages.size(); ++i)
        QCOMPARE(app.form2->CodeImages[i]->picture().pixelColor(30, 30), ColourOf("flag0.bmp"));
    // A row without spoken names skips this check. The others are filled up with "leer" to all 312
    // cells, so a name left on an unused cell is found too.
    if (!spoken.isEmpty()) {
        QStringList names;
        for (const platform::PictureCell* cell : app.form2->CodeImages) names << cell->accessibleName();
        while (spoken.size() < names.size()) spoken << QStringLiteral("leer");
        QCOMPARE(names, spoken);
    }
    // The whole list is compared, so a second warning, or one where none is due, fails the test.
    QCOMPARE(app.warnings.messages, warning.isEmpty() ? QStringList() : QStringList{warning});
    // Characters without a sign do not stop the pass, unlike a file that can't be opened: the
    // index reaches the end.
    QCOMPARE(app.form2->CellIndex, 312);
    QVERIFY(!app.form2->BitBtn2->isEnabled());
}

// A folder by the name of a picture of the text cannot be opened: it fails
// as a missing file does.
void TestGraphicWindow::folderByThePicturesNameFailsLikeAMissingFile() {
    PictureFolder folder;
    folder.pictures({"flag0.bmp", "flaga.bmp"});
    // Made in the working directory, which PictureFolder has set, and before the pass looks for
    // flagb.bmp.
    QDir().mkdir(QStringLiteral("flagb.bmp"));
    AppFixture app(AppFixture::Folder::Current);
    Fill(app, "AB", 1);
    // The same sentence as for a missing file, with a reason of its own, so the user learns that
    // the name is there but is a folder.
    QCOMPARE(app.errors.messages,
             QStringList{kCannotOpen.arg(QStringLiteral("flagb.bmp"), QStringLiteral("das ist ein Ordner"))});
    QCOMPARE(CellNames(*app.form2), Grid({"flaga.bmp"}));
    QCOMPARE(app.form2->CellIndex, 1);
}

void TestGraphicWindow::missingPlaceholderAtStartUp() {
    PictureFolder folder;
    AppFixture app(AppFixture::Folder::Current);
    TForm2& f = *app.form2;
    QCOMPARE(app.errors.messages, QStringList{kCannotOpen.arg(QStringLiteral("flag0.bmp"), kMissing)});
    // The captions are complete although the grid is not: the failure may cost the window its
    // cells but not its labels.
    QCOMPARE(Captions(f), Letters());
    QVERIFY(f.CodeImages[0] != nullptr);
    QVERIFY(f.CodeImages[0]->isVisibleTo(&f));
    QVERIFY(f.CodeImages[0]->picture().isNull());
    // The first cell exists before its picture is loaded, and the failure ends the making of cells
    // there. The other 311 entries of CodeImages stay null, so code that walks the grid must check
    // for null.
    QCOMPARE(f.findChildren<platform::PictureCell*>().size(), 1);
    QCOMPARE(f.CellIndex, 0);
    // The program goes on: the main window works.
    app.setInput("abc");
    AppFixture::click(app.form1->BitBtn4);
    QCOMPARE(app.state.WorkText, Text("ABC"));
    // Later passes touch only the cell that exists.
    folder.pictures({"flag0.bmp", "flaga.bmp", "flagb.bmp", "flagc.bmp"});
    AppFixture::click(app.form1->Button2);
    QVERIFY(f.isVisible());
    AppFixture::click(f.BitBtn2);
    // Still the one message from the start: the two missing cells for B and C must not lead to a
    // second error.
    QCOMPARE(app.errors.messages.size(), 1);
    QCOMPARE(CellNames(f), Grid({"flaga.bmp"}, "<none>"));
    QVERIFY(CellsShowTheirFiles(f));
    QCOMPARE(Captions(f), Numbers());
    // The index counts places in the grid, not cells that exist, so it reaches 312 with a single
    // cell.
    QCOMPARE(f.CellIndex, 312);
    f.repaint();  // painting a grid with gaps is fine too
}

void TestGraphicWindow::hostileFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    // 10674 bytes: 54 of headers and 59 rows of 180. Several rows below cut or change this file,
    // so each differs from a sound one in a single point.
    const QByteArray sound = MakeBmp();
    // A fixed seed, and a generator whose numbers the C++ standard lays down: the garbage is the
    // same in each run and a failure can be repeated.
    std::mt19937 rng(7);
    QByteArray garbage("BM");
    for (int i = 0; i < 300; ++i) garbage.append(static_cast<char>(rng()));
    QTest::newRow("zero bytes") << QByteArray();
    // 30 bytes are the 14-byte file header and the first 16 of the 40 that follow.
    QTest::newRow("truncated header") << sound.left(30);
    // Less than one row is missing, so the headers are whole and the shortage shows only when the
    // pixel data is measured or read.
    QTest::newRow("truncated pixels") << sound.left(sound.size() - 100);
    QTest::newRow("magic and garbage") << garbage;
    // The header asks for rows of 300000 bytes, 30 billion in all. Setting pixelBytes keeps the
    // test from building that much itself.
    QTest::newRow("100000 x 100000") << MakeBmp([](BmpHeader& h) {
        h.width = h.height = 100000;
        h.pixelBytes = 1000;
    });
    // With run-length data a short file does not by itself contradict a large picture, so the
    // refusal can't rest on comparing the file's length with the rows.
    QTest::newRow("100000 x 100000 run-length") << MakeBmp([](BmpHeader& h) {
        h.width = h.height = 100000;
        h.bits = 8;
        h.compression = 1;
        h.pixelBytes = 1000;
    });
    // Over 16 million pixels are promised. The 64 bytes of 0x40 read as 32 runs of 64 pixels,
    // which cover 2048 of them.
    QTest::newRow("4096 x 4096 run-length, tiny data") << MakeBmp([](BmpHeader& h) {
        h.width = h.height = 4096;
        h.bits = 8;
        h.compression = 1;
        h.pixelBytes = 64;
    });
    QTest::newRow("PNG renamed") << Png();
    // MakeBmp works out a negative amount of pixel data here, and QByteArray makes that an empty
    // one: the file ends after its 54 bytes of headers.
    QTest::newRow("negative width") << MakeBmp([](BmpHeader& h) { h.width = -59; });
    QTest::newRow("zero height") << MakeBmp([](BmpHeader& h) {
        h.height = 0;
        h.pixelBytes = 100;
    });
    // The lowest 32-bit number has no positive counterpart in 32 bits, so a reader that turns a
    // top-down height round by its sign alone would overflow.
    QTest::newRow("lowest height") << MakeBmp([](BmpHeader& h) {
        h.height = INT32_MIN;
        h.pixelBytes = 100;
    });
    // The table has 128 entries and the rows are sized for 7 bits, so nothing but the depth itself
    // is wrong.
    QTest::newRow("7 bits a pixel") << MakeBmp([](BmpHeader& h) { h.bits = 7; });
    QTest::newRow("two planes") << MakeBmp([](BmpHeader& h) { h.planes = 2; });
    QTest::newRow("embedded JPEG") << MakeBmp([](BmpHeader& h) { h.compression = 4; });
    // The header claims 100000 colours while 256 are written. A reader that trusted the number
    // would take pixel data, and then bytes past the end, for colours.
    QTest::newRow("colour table too long") << MakeBmp([](BmpHeader& h) {
        h.bits = 8;
        h.coloursUsed = 100000;
    });
    QByteArray badInfoSize = sound;
    // Byte 14 is the low byte of the info header's own size, 40 in a sound file.
    badInfoSize[14] = 41;
    QTest::newRow("unknown header size") << badInfoSize;
    QByteArray offsetOutside = sound;
    // Bytes 10 and 11 are the low half of the pixel offset. 54 becomes 65535, far behind the end
    // of the 10674 bytes.
    offsetOutside[10] = '\xFF';
    offsetOutside[11] = '\xFF';
    QTest::newRow("pixel offset outside the file") << offsetOutside;
}

// Each file is tried twice, as a picture of the text and as the placeholder at start. The inner
// blocks end the first application and its folder before the second pair is made.
void TestGraphicWindow::hostileFiles() {
    QFETCH(QByteArray, bytes);
    {
        PictureFolder folder;
        folder.picture("flag0.bmp");
        folder.bytes("flaga.bmp", bytes);
        AppFixture app(AppFixture::Folder::Current);
        Fill(app, "A", 1);
        QCOMPARE(app.errors.messages.size(), 1);
        // Only the start is compared, since the reason after the name depends on what is wrong
        // with the file.
        QVERIFY2(app.errors.messages[0].startsWith(kInvalidBitmap.arg(QStringLiteral("flaga.bmp"))),
                 qPrintable(app.errors.messages[0]));
        // The failing cell falls back to the placeholder and keeps no part of the broken picture.
        QCOMPARE(CellNames(*app.form2), Grid({}));
        QCOMPARE(app.form2->CellIndex, 0);
    }
    {
        // As the placeholder at start-up.
        PictureFolder folder;
        folder.bytes("flag0.bmp", bytes);
        AppFixture app(AppFixture::Folder::Current);
        QCOMPARE(app.errors.messages.size(), 1);
        QVERIFY2(app.errors.messages[0].startsWith(kInvalidBitmap.arg(QStringLiteral("flag0.bmp"))),
                 qPrintable(app.errors.messages[0]));
        // An invalid placeholder has the same effect as a missing one: one cell is made and the
        // rest are not.
        QCOMPARE(app.form2->findChildren<platform::PictureCell*>().size(), 1);
    }
}

void TestGraphicWindow::otherSoundBitmapsLoad_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("topLeft");
    QTest::newRow("saved 8 bits") << SavedBmp(QImage::Format_Indexed8) << QSize(59, 59) << QColor(Qt::red);
    QTest::newRow("saved 24 bits") << SavedBmp(QImage::Format_RGB32) << QSize(59, 59) << QColor(Qt::red);
    QTest::newRow("saved 32 bits") << SavedBmp(QImage::Format_ARGB32) << QSize(59, 59) << QColor(Qt::red);
    QTest::newRow("1 bit") << MakeBmp([](BmpHeader& h) {
        h.bits = 1;
        // A row of 59 pixels at 1 bit takes 8 bytes. All bits are zero, so every pixel has colour
        // 0, which is red.
        h.pixels = QByteArray(8 * 59, '\0');
    }) << QSize(59, 59) << QColor(Qt::red);
    // A negative height means that the rows are stored from the top. The picture must still report
    // 3 x 2; as all its pixels are alike, the order of the rows is not tested here. 3 pixels take
    // 9 bytes, padded to 12.
    QTest::newRow("top-down") << MakeBmp([](BmpHeader& h) {
        h.width = 3;
        h.height = -2;
        h.pixels = QByteArray(12 * 2, '\x7F');
    }) << QSize(3, 2) << QColor(0x7F, 0x7F, 0x7F);
    // Run-length 8 bits: a run of 4 pixels of colour 0 per row, end of line,
    // then end of bitmap.
    QTest::newRow("run-length 8 bits") << MakeBmp([](BmpHeader& h) {
        h.width = 4;
        h.height = 2;
        h.bits = 8;
        h.compression = 1;
        // The length is given because the data holds zero bytes, at the first of which a plain C
        // string would end.
        h.pixels = QByteArray("\x04\x00\x00\x00\x04\x00\x00\x00\x00\x01", 10);
    }) << QSize(4, 2) << QColor(Qt::red);
    QTest::newRow("12-byte header") << CoreHeaderBmp(5, 3) << QSize(5, 3) << QColor(Qt::blue);
    QTest::newRow("wide, within bounds") << MakeBmp([](BmpHeader& h) {
        // The default filling applies: 4000 bytes of 0x40 point at entry 64 of the table, which is
        // white.
        h.width = 4000;
        h.height = 1;
        h.bits = 8;
    }) << QSize(4000, 1) << QColor(Qt::white);
}

void TestGraphicWindow::otherSoundBitmapsLoad() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QColor, topLeft);
    PictureFolder folder;
    folder.picture("flag0.bmp");
    folder.bytes("flaga.bmp", bytes);
    AppFixture app(AppFixture::Folder::Current);
    Fill(app, "A", 1);
    QVERIFY2(app.errors.messages.isEmpty(), qPrintable(app.errors.messages.join(u'|')));
    const platform::PictureCell& cell = *app.form2->CodeImages[0];
    QCOMPARE(cell.pictureName(), Text("flaga.bmp"));
    // The cell keeps the picture at its own size, also when it is far wider than the 59 pixels on
    // show.
    QCOMPARE(cell.picture().size(), size);
    // rgb() leaves out transparency and the way a QColor stores its parts, so the comparison is
    // about the colour alone.
    QCOMPARE(cell.picture().pixelColor(0, 0).rgb(), topLeft.rgb());
}

// Each launcher after a flag "Code eintragen": the window for its family,
// ready for "Code eintragen", under its name; a flag grid stays only under
// the flags.
void TestGraphicWindow::launchers_data() {
    // The object name of a button on the main window, by which the test finds it.
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Flaggenzeichen") << QStringLiteral("Button2") << 1 << QStringLiteral("Flaggenzeichen");
    QTest::newRow("Signalgast-Code") << QStringLiteral("Button3") << 2 << QStringLiteral("Signalgast-Code");
    QTest::newRow("Braille-Schrift") << QStringLiteral("Button8") << 3 << QStringLiteral("Braille-Schrift");
    QTest::newRow("MORSE-Code") << QStringLiteral("Button17") << 4 << QStringLiteral("MORSE-Code");
}

void TestGraphicWindow::launchers() {
    QFETCH(QString, launcher);
    QFETCH(int, family);
    QFETCH(QString, heading);
    PictureFolder folder;
    // Only flag pictures are there. A launcher that filled the grid for another family by itself
    // would report missing files, which the last check would notice.
    folder.pictures({"flag0.bmp", "flagh.bmp", "flagi.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    TForm1& f = *app.form1;
    app.setInput("hi");
    AppFixture::click(f.BitBtn4);  // mode 0 enables all four launchers
    Fill(app, "HI", 1);            // a grid in place, "Code eintragen" used
    // Hidden again so that the check on isVisible() below shows the work of the launcher and not
    // of Fill.
    app.form2->hide();
    // Controls the launchers set, put the other way first.
    f.RadioGroup1->setEnabled(true);
    f.CheckBox1->setEnabled(true);
    f.BitBtn1->setEnabled(false);
    f.Memo2->show();
    f.Memo3->show();
    // 0 is none of the four families, so the number found afterwards must come from the launcher,
    // for the flags too.
    app.state.GraphicMode = 0;
    FIND_CHILD(platform::Button, button, &f, launcher);
    // A click on a disabled button does nothing, and the checks after it would then fail for a
    // misleading reason.
    QVERIFY(button->isEnabled());
    AppFixture::click(button);
    QCOMPARE(app.state.GraphicMode, std::uint8_t(family));
    QVERIFY(!f.RadioGroup1->isEnabled());
    QVERIFY(!f.CheckBox1->isEnabled());
    QVERIFY(f.BitBtn1->isEnabled());
    QVERIFY(f.Memo2->isHidden() && f.Memo3->isHidden());
    QVERIFY(app.form2->isVisible());
    QVERIFY(app.form2->BitBtn2->isEnabled());
    QCOMPARE(app.form2->GroupBox1->title(), heading);
    QCOMPARE(app.form2->GroupBox1->accessibleName(), heading);
    QVERIFY(button->isEnabled());  // a launcher stays enabled
    // The grid is filled only by "Code eintragen"; pictures of another family
    // give way to the placeholders.
    QCOMPARE(CellNames(*app.form2), family == 1 ? Grid({"flagh.bmp", "flagi.bmp"}) : Grid({}));
    // A launcher must pass the text on as it stands, as the work on it was done by BitBtn4.
    QCOMPARE(app.state.WorkText, Text("HI"));
    QVERIFY(app.errors.messages.isEmpty());
}

void TestGraphicWindow::launcherSequences() {
    PictureFolder folder;
    // There are no semaphore pictures: that family is launched at the end, but its grid is not
    // filled.
    folder.pictures({"flag0.bmp", "braillea.bmp", "brailleb.bmp", "flaga.bmp", "flagb.bmp", "morsea.bmp", "morseb.bmp",
                     "flagx.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    TForm1& f = *app.form1;
    TForm2& g = *app.form2;
    app.setInput("ab");
    AppFixture::click(f.BitBtn4);
    AppFixture::click(f.Button8);
    QVERIFY(g.isVisible() && g.BitBtn2->isEnabled());
    AppFixture::click(g.BitBtn2);
    QCOMPARE(CellNames(g), Grid({"braillea.bmp", "brailleb.bmp"}));
    QVERIFY(!g.BitBtn2->isEnabled());
    // Morse while the window is open: ready again, under its own name.
    AppFixture::click(f.Button17);
    QCOMPARE(app.state.GraphicMode, std::uint8_t(4));
    QVERIFY(g.isVisible());
    QVERIFY(g.BitBtn2->isEnabled());
    QCOMPARE(g.GroupBox1->title(), QStringLiteral("MORSE-Code"));
    // The Braille pictures must go as soon as the family changes, so that they never stand under
    // the Morse heading.
    QCOMPARE(CellNames(g), Grid({}));
    AppFixture::click(g.BitBtn2);
    QCOMPARE(CellNames(g), Grid({"morsea.bmp", "morseb.bmp"}));
    // Braille again: ready too; then the flags.
    AppFixture::click(f.Button8);
    QVERIFY(g.BitBtn2->isEnabled());
    AppFixture::click(f.Button2);
    QVERIFY(g.BitBtn2->isEnabled());
    AppFixture::click(g.BitBtn2);
    QCOMPARE(CellNames(g), Grid({"flaga.bmp", "flagb.bmp"}));
    QVERIFY(CellsShowTheirFiles(g));
    // An edit of the input pane is what the grid shows.
    f.Memo1->setFocus();
    f.Memo1->selectAll();
    // With all the text selected, the typed X replaces it. BitBtn4 is not pressed again, so the
    // launcher itself has to take the edited text over.
    QTest::keyClicks(f.Memo1, QStringLiteral("X"));
    AppFixture::click(f.Button2);
    AppFixture::click(g.BitBtn2);
    QCOMPARE(CellNames(g), Grid({"flagx.bmp"}));
    // Semaphore enables it as well, after a pass.
    AppFixture::click(f.Button3);
    QVERIFY(g.BitBtn2->isEnabled());
    QCOMPARE(app.state.GraphicMode, std::uint8_t(2));
    QVERIFY(app.errors.messages.isEmpty());
}

void TestGraphicWindow::closingOnlyHides() {
    PictureFolder folder;
    folder.pictures({"flag0.bmp", "winkz.bmp"});
    AppFixture app(AppFixture::Folder::Current);
    TForm2& g = *app.form2;
    // Becomes null if closing deletes the window. It is tested before g is used again, because g
    // would then refer to an object that is gone.
    QPointer<TForm2> alive(&g);
    Fill(app, "Z", 2);
    const QList<QByteArray> grid = CellNames(g);
    QCOMPARE(grid, Grid({"winkz.bmp"}));
    AppFixture::click(g.BitBtn1);  // "Schließen"
    QVERIFY(alive && g.isHidden());
    QVERIFY(app.form1->isVisible());
    g.show();
    // Showing the window again must not start a new pass or reset the grid; the captions and the
    // disabled button are checked for the same reason.
    QCOMPARE(CellNames(g), grid);
    QCOMPARE(Captions(g), Numbers());
    QVERIFY(!g.BitBtn2->isEnabled());
    g.close();  // the window's own close box
    QVERIFY(alive && g.isHidden());
    g.show();
    QCOMPARE(CellNames(g), grid);
    QVERIFY(CellsShowTheirFiles(g));
}

// Creates the application object and runs the test class. The moc file after it is needed because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestGraphicWindow)
#include "test_graphic_window.moc"

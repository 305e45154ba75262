// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets of signs: each family to PDF (read back through pdftoppm), PNG
// and SVG, every sign where the layout puts it and in its colours, labels,
// page counts, a user's own picture, and the two buttons of "Pictavo" with
// their dialogs replaced.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/CommandLine.h"
#include "app_fixture.h"
#include "core/codes/morse.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/sheet_text.h"
#include "core/graphic/signal_tables.h"
#include "picture_folder.h"
#include "sheets/SheetDialogs.h"
#include "sheets/SignSheet.h"
#include "signs/SignPainter.h"

using lettrix::Text;
using lettrix::TextView;

namespace {

constexpr lettrix::SheetPage kA4{};
const Text kText = "HALLO 2026, WELT (A-Z).";

// The generated picture set of a family, as the picture generator writes it.
void WriteGeneratedSet(PictureFolder& folder, int family) {
    folder.save(lettrix::kPlaceholderPicture, signs::DrawPlaceholder());
    for (char c : lettrix::signal_codes::kSignalCharacters)
        folder.save(lettrix::PictureName(family, static_cast<unsigned char>(c)), signs::DrawSign(family, c));
}

// A page image; larger than the program lets its picture reader decode.
QImage Load(const QString& path) {
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    QImage image = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
    QImageReader::setAllocationLimit(limit);
    if (image.isNull()) qFatal("cannot read %s", qPrintable(path));
    return image;
}

int Px(double mm, double dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

// The square of sign `i` at `dpi`, less `inset` pixels each side (the frame).
QRect SignRect(const lettrix::SheetPlace& at, double dpi, int inset) {
    const int side = Px(lettrix::kSheetSign, dpi);
    return QRect(Px(at.x, dpi), Px(at.y, dpi), side, side).adjusted(inset, inset, -inset, -inset);
}

// Mean difference per channel of two images of one size.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
}

bool Near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageSize(const QString& pdf) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+(\\S+ x \\S+)")).match(info);
    return m.captured(1);
}

// A page of a PDF as pixels.
QImage PdfPage(const QString& pdf, int page, int dpi) {
    const QString prefix = pdf + QStringLiteral(".page");
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-r"),
         QString::number(dpi), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return Load(prefix + QStringLiteral(".png"));
}

// A spot of each family with a colour of its own, in the sign's 59-unit
// square, for the character probed.
struct Probe {
    char character;
    QPointF at;
    QColor colour;
};

Probe ProbeOf(int family) {
    switch (family) {
        case lettrix::kFamilyFlags: return {'H', {22, 22}, QColor(0xFF, 0xFF, 0xFF)};        // white hoist half
        case lettrix::kFamilySemaphore: return {'L', {29.5, 32}, QColor(0x24, 0x34, 0x58)};  // the body
        case lettrix::kFamilyBraille: return {'A', {22, 16.5}, QColor(0x10, 0x10, 0x10)};    // dot 1
        default: return {'T', {29.5, 29.5}, QColor(0x10, 0x10, 0x10)};                       // the dash
    }
}

// Records what the window asks of its dialogs and answers as told;
// installed for its lifetime.
struct FakeDialogs : platform::SheetDialogs {
    FakeDialogs() : old_(platform::SetSheetDialogs(this)) {}
    ~FakeDialogs() override { platform::SetSheetDialogs(old_); }
    platform::SheetDialogs* old_;

    bool accept = true;
    platform::SheetSettings answer;
    QString exportFile;
    QString printFile;  // where the preview "prints" to, as PDF
    QPageSize printPage{QPageSize::A4};
    int settingsAsked = 0, previews = 0, exportsAsked = 0;

    bool chooseSettings(QWidget*, platform::SheetSettings& settings) override {
        ++settingsAsked;
        if (accept) settings = answer;
        return accept;
    }
    void preview(QWidget*, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        ++previews;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        printer.setPageSize(printPage);  // as the user picks another paper in the dialog
        paint(printer);
    }
    QString chooseExportFile(QWidget*) override {
        ++exportsAsked;
        return exportFile;
    }
};

}  // namespace

class TestSheet : public QObject {
    Q_OBJECT

private slots:
    void signsInPlaceAndColour_data() {
        QTest::addColumn<int>("family");
        QTest::newRow("flags") << lettrix::kFamilyFlags;
        QTest::newRow("semaphore") << lettrix::kFamilySemaphore;
        QTest::newRow("braille") << lettrix::kFamilyBraille;
        QTest::newRow("morse") << lettrix::kFamilyMorse;
    }

    // PNG: every sign is the painter's drawing at 300 dpi, pixel for pixel,
    // at the layout's place. PDF: the same signs read back through pdftoppm,
    // and the family's probe colour where the sign has it.
    void signsInPlaceAndColour() {
        QFETCH(int, family);
        PictureFolder folder;
        WriteGeneratedSet(folder, family);
        const Probe probe = ProbeOf(family);
        const Text text = kText + probe.character;
        platform::SheetSettings settings;
        settings.options.labels = true;
        const platform::SignSheet sheet(family, text, settings);
        const lettrix::SheetLayout layout = sheet.layout(kA4);
        QCOMPARE(layout.pages, 1);

        QCOMPARE(sheet.write(QStringLiteral("s.png")), QStringList{QStringLiteral("s.png")});
        const QImage png = Load(QStringLiteral("s.png"));
        QCOMPARE(png.size(), QSize(2480, 3508));
        const int side = Px(lettrix::kSheetSign, 300);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const QRect r = SignRect(layout.signs[i], 300, 3);
            const QImage expected = signs::DrawSign(family, text[i], side, false).copy(3, 3, r.width(), r.height());
            QVERIFY2(png.copy(r) == expected, qPrintable(QStringLiteral("sign %1").arg(i)));
            // The character under it.
            const QRect label(r.left(), r.bottom() + 4, r.width(), Px(lettrix::kSheetLabelHeight, 300) - 6);
            if (text[i] != ' ') QVERIFY2(DarkPixels(png, label) > 8, qPrintable(QStringLiteral("label %1").arg(i)));
        }

        QVERIFY(!sheet.write(QStringLiteral("s.pdf")).isEmpty());
        QCOMPARE(PdfPages(QStringLiteral("s.pdf")), 1);
        QCOMPARE(PdfPageSize(QStringLiteral("s.pdf")), QStringLiteral("595 x 842"));
        const int dpi = 100;
        const QImage page = PdfPage(QStringLiteral("s.pdf"), 1, dpi);
        const int small = Px(lettrix::kSheetSign, dpi);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const QRect r = SignRect(layout.signs[i], dpi, 2);
            const QImage expected = signs::DrawSign(family, text[i], small, false).copy(2, 2, r.width(), r.height());
            const double same = MeanDifference(page.copy(r), expected);
            QVERIFY2(same < 20, qPrintable(QStringLiteral("sign %1 differs by %2").arg(i).arg(same)));
        }
        const lettrix::SheetPlace last = layout.signs.back();
        const QPoint spot(Px(last.x + probe.at.x() * lettrix::kSheetSign / 59, dpi),
                          Px(last.y + probe.at.y() * lettrix::kSheetSign / 59, dpi));
        QVERIFY2(Near(page.pixelColor(spot), probe.colour), qPrintable(page.pixelColor(spot).name()));
    }

    // Flags, the swallowtail of B clipped: its notch shows the background in
    // all three formats, its body is red.
    void clippedShapesInEveryFormat() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyFlags);
        const platform::SignSheet sheet(lettrix::kFamilyFlags, "B", {});
        const lettrix::SheetPlace at = sheet.layout(kA4).signs[0];
        const QStringList files = sheet.write(QStringLiteral("b.svg")) + sheet.write(QStringLiteral("b.pdf")) +
                                  sheet.write(QStringLiteral("b.png"));
        QCOMPARE(files.size(), 3);
        const int dpi = 150;
        QImage svg(Px(210, dpi), Px(297, dpi), QImage::Format_RGB32);
        svg.fill(Qt::white);
        {
            QPainter p(&svg);
            QSvgRenderer renderer(QStringLiteral("b.svg"));
            QVERIFY(renderer.isValid());
            renderer.render(&p);
        }
        const QImage images[] = {
            svg, PdfPage(QStringLiteral("b.pdf"), 1, dpi),
            Load(QStringLiteral("b.png")).scaled(svg.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
        auto spot = [&](double x, double y) {
            return QPoint(Px(at.x + x * lettrix::kSheetSign / 59, dpi), Px(at.y + y * lettrix::kSheetSign / 59, dpi));
        };
        for (const QImage& image : images) {
            const QString& format = files[static_cast<int>(&image - images)];
            QVERIFY2(Near(image.pixelColor(spot(20, 22)), QColor(0xD8, 0x1E, 0x28)), qPrintable(format));  // body
            QVERIFY2(Near(image.pixelColor(spot(50, 22)), QColor(0xEE, 0xF2, 0xF6)), qPrintable(format));  // notch
        }
    }

    // A picture of the user's own is shown as it is: enlarged by whole
    // pixels, no blend between its pixels; a generated one beside it is
    // drawn anew.
    void usersPictureEnlargedWithoutSmoothing() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyFlags);
        QImage own(59, 59, QImage::Format_RGB32);
        for (int y = 0; y < 59; ++y)
            for (int x = 0; x < 59; ++x) own.setPixel(x, y, (x / 3 + y / 3) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        folder.save(lettrix::PictureName(lettrix::kFamilyFlags, 'A'), own);
        const platform::SignSheet sheet(lettrix::kFamilyFlags, "AB", {});
        const lettrix::SheetLayout layout = sheet.layout(kA4);
        sheet.write(QStringLiteral("u.png"));
        const QImage png = Load(QStringLiteral("u.png"));
        const int side = Px(lettrix::kSheetSign, 300);
        const QRect a = SignRect(layout.signs[0], 300, 3);
        QCOMPARE(png.copy(a), own.scaled(side, side).copy(3, 3, a.width(), a.height()));
        const QRect b = SignRect(layout.signs[1], 300, 3);
        QCOMPARE(png.copy(b),
                 signs::DrawSign(lettrix::kFamilyFlags, 'B', side, false).copy(3, 3, b.width(), b.height()));

        // In the PDF every 3 x 3 block stays one clean colour.
        sheet.write(QStringLiteral("u.pdf"));
        const QImage page = PdfPage(QStringLiteral("u.pdf"), 1, 300);
        const double unit = side / 59.0;
        for (int block = 1; block < 19; block += 3) {
            const QPoint centre(a.left() - 3 + static_cast<int>((block * 3 + 1.5) * unit),
                                a.top() - 3 + static_cast<int>((block * 3 + 1.5) * unit));
            const QColor expected = own.pixelColor(block * 3 + 1, block * 3 + 1);
            QVERIFY2(Near(page.pixelColor(centre), expected, 8), qPrintable(page.pixelColor(centre).name()));
        }
    }

    // 312 characters: A4 PDF on at most four pages without the key; the key
    // adds its pages; PNG and SVG write a file a page.
    void pagesOfAFullGrid() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyBraille);
        Text text;
        while (text.size() < 400) text += "DAS IST EIN TEST, 1 2 3. ";
        platform::SheetSettings plain;
        plain.options.labels = true;
        plain.options.title = true;
        plain.title = QStringLiteral("Klasse 4b");
        const platform::SignSheet sheet(lettrix::kFamilyBraille, text, plain);
        QCOMPARE(sheet.signCount(), 312);
        sheet.write(QStringLiteral("full.pdf"));
        const int pages = PdfPages(QStringLiteral("full.pdf"));
        QCOMPARE(pages, sheet.layout(kA4).pages);
        QVERIFY(pages <= 4);

        platform::SheetSettings keyed = plain;
        keyed.options.key = true;
        const platform::SignSheet withKey(lettrix::kFamilyBraille, text, keyed);
        const int keyPages = withKey.layout(kA4).pages;
        QVERIFY(keyPages > pages);
        withKey.write(QStringLiteral("key.pdf"));
        QCOMPARE(PdfPages(QStringLiteral("key.pdf")), keyPages);
        QCOMPARE(withKey.write(QStringLiteral("key.svg")),
                 platform::SheetFileNames(QStringLiteral("key.svg"), keyPages));
        const QStringList pngs = withKey.write(QStringLiteral("key.png"));
        QCOMPARE(pngs.size(), keyPages);
        QCOMPARE(pngs.last(), QStringLiteral("key-%1.png").arg(keyPages));
        for (const QString& f : pngs) QVERIFY(QFileInfo::exists(f));

        // The key's last sign, sharp s (2346), labelled, on the last page.
        const lettrix::SheetPlace last = withKey.layout(kA4).key.back();
        QCOMPARE(last.page, keyPages - 1);
        const QImage lastPage = Load(pngs.last());
        const QRect r = SignRect(last, 300, 3);
        lettrix::signal_codes::BrailleSign sharpS;
        sharpS.count = 1;
        sharpS.cells[0] = lettrix::DotsOf("2346");
        QCOMPARE(lastPage.copy(r),
                 signs::DrawBrailleSign(sharpS, Px(lettrix::kSheetSign, 300)).copy(3, 3, r.width(), r.height()));
        QVERIFY(DarkPixels(lastPage, QRect(r.left(), r.bottom() + 4, r.width(), 40)) > 20);
    }

    void errors() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyMorse);
        const platform::SignSheet sheet(lettrix::kFamilyMorse, "SOS", {});
        QVERIFY_THROWS_EXCEPTION(platform::Error, sheet.write(QStringLiteral("/nonexistent/x.pdf")));
        QVERIFY_THROWS_EXCEPTION(platform::Error, sheet.write(QStringLiteral("/nonexistent/x.png")));
        QVERIFY_THROWS_EXCEPTION(platform::Error, sheet.write(QStringLiteral("/nonexistent/x.svg")));
        QVERIFY_THROWS_EXCEPTION(platform::Error, sheet.write(QStringLiteral("x.jpg")));
        // A picture of the text missing from the folder: the grid's error.
        folder.remove(lettrix::PictureName(lettrix::kFamilyMorse, 'S'));
        QVERIFY_THROWS_EXCEPTION(platform::Error, platform::SignSheet(lettrix::kFamilyMorse, "SOS", {}));
    }

    // Markup of the vector files: a title with "&", "<" and a control
    // character stays well-formed XML, the character left out.
    void titleInTheMarkup() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyMorse);
        platform::SheetSettings settings;
        settings.options.title = true;
        settings.options.labels = true;
        settings.title = QStringLiteral("Klasse 4a & 4b <\u0001\u0085>");
        const platform::SignSheet sheet(lettrix::kFamilyMorse, "SOS", settings);
        sheet.write(QStringLiteral("title.svg"));
        QFile file(QStringLiteral("title.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString title;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
                title = xml.readElementText();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(title, QStringLiteral("Klasse 4a & 4b <>"));
        sheet.write(QStringLiteral("title.pdf"));
        QCOMPARE(PdfPages(QStringLiteral("title.pdf")), 1);
    }

    // A page set written whole or not at all: a folder where a page should
    // go stops the set before any page appears, and the message names it.
    void pageSetWholeOrNotAtAll() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyMorse);
        platform::SheetSettings keyed;
        keyed.options.key = true;
        const platform::SignSheet sheet(lettrix::kFamilyMorse, Text(312, 'E'), keyed);
        QVERIFY(sheet.layout(kA4).pages >= 3);
        QDir().mkdir(QStringLiteral("set-2.svg"));
        try {
            sheet.write(QStringLiteral("set.svg"));
            QFAIL("no error");
        } catch (const platform::Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Datei \u201Eset-2.svg\u201C kann nicht geschrieben werden: das ist "
                                                 "ein Ordner"));
        }
        QDir here;
        here.setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive);
        here.setNameFilters({QStringLiteral("set*"), QStringLiteral(".set*")});
        QCOMPARE(here.entryList(), QStringList{QStringLiteral("set-2.svg")});
    }

    // A shorter sheet removes the later pages of an older set by its names
    // only where this program wrote them (its mark in every page); another
    // file by such a name stays, and the user is told in one line.
    void olderPagesGoOnlyWhenOwn() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyMorse);
        const platform::SignSheet one(lettrix::kFamilyMorse, "SOS", {});
        Text longer = "E";
        while (platform::SignSheet(lettrix::kFamilyMorse, longer, {}).layout(kA4).pages < 3) longer += longer;
        const platform::SignSheet three(lettrix::kFamilyMorse, longer, {});
        QCOMPARE(three.layout(kA4).pages, 3);
        QImage foreign(40, 30, QImage::Format_RGB32);
        foreign.fill(Qt::red);
        auto contents = [](const QString& name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        for (const QString& suffix : {QStringLiteral("png"), QStringLiteral("svg")}) {
            // Files of another program (a picture, a drawing) beside x.png.
            QMap<QString, QByteArray> others;
            for (int page : {2, 3, 5}) {
                const QString name = QStringLiteral("x-%1.%2").arg(page).arg(suffix);
                if (suffix == QLatin1String("png")) {
                    QVERIFY(foreign.save(name, "PNG"));
                } else {
                    QFile f(name);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    f.write("<?xml version=\"1.0\"?>\n<svg "
                            "xmlns=\"http://www.w3.org/2000/svg\"><desc>Urlaub</desc></svg>\n");
                }
                others[name] = contents(name);
            }
            QString notice;
            QCOMPARE(one.write(QStringLiteral("x.") + suffix, &notice), QStringList{QStringLiteral("x.") + suffix});
            for (auto it = others.cbegin(); it != others.cend(); ++it) QCOMPARE(contents(it.key()), it.value());
            QCOMPARE(
                notice,
                QStringLiteral("Seiten eines \u00E4lteren Bogens k\u00F6nnen \u00FC"
                               "brig sein: \u201Ex-2.%1\u201C ist nicht als Seite dieses Bogens erkennbar und bleibt.")
                    .arg(suffix));

            // An older set of three pages of this program's: shortened to
            // one, without a word.
            const QString y = QStringLiteral("y.") + suffix;
            QCOMPARE(three.write(y).size(), 3);
            notice.clear();
            QCOMPARE(one.write(y, &notice), QStringList{y});
            QVERIFY2(notice.isEmpty(), qPrintable(notice));
            for (const QString& page : platform::SheetFileNames(y, 3).mid(1)) QVERIFY(!QFileInfo::exists(page));

            // A file of another program amid the older set: it and the
            // pages after it stay.
            three.write(y);
            QFile::remove(QStringLiteral("y-2.") + suffix);
            QVERIFY(QFile::copy(QStringLiteral("x-2.") + suffix, QStringLiteral("y-2.") + suffix));
            one.write(y, &notice);
            QVERIFY(QFileInfo::exists(QStringLiteral("y-2.") + suffix));
            QVERIFY(QFileInfo::exists(QStringLiteral("y-3.") + suffix));
            QVERIFY(notice.contains(QStringLiteral("\u201Ey-2.%1\u201C").arg(suffix)));

            // A page of this program's is removed only as page k of the set
            // of the same first file name; what lies at z-2 beforehand:
            const QString z = QStringLiteral("z.") + suffix;
            const QString z2 = QStringLiteral("z-2.") + suffix;
            const struct {
                const char* what;
                std::function<void()> make;
            } cases[] = {
                {"a sheet of its own by that name", [&] { one.write(z2); }},
                {"page 2 of another set",
                 [&] {
                     three.write(QStringLiteral("w.") + suffix);
                     QVERIFY(QFile::rename(QStringLiteral("w-2.") + suffix, z2));
                 }},
                {"page 3 of the same set",
                 [&] {
                     const QStringList set = three.write(z);
                     QVERIFY(QFile::remove(z2) && QFile::rename(set.at(2), z2));
                 }},
                {"a page marked only as the program's (an older version's)",
                 [&] {
                     if (suffix == QLatin1String("png")) {
                         QImageWriter writer(z2, "PNG");
                         writer.setText(QStringLiteral("Software"), QStringLiteral("Lettrix"));
                         QVERIFY(writer.write(foreign));
                     } else {
                         QFile f(z2);
                         QVERIFY(f.open(QIODevice::WriteOnly));
                         f.write("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                 "<title>Morse</title><desc>Bogen von Lettrix</desc></svg>\n");
                     }
                 }},
            };
            for (const auto& c : cases) {
                for (const QString& name : QDir().entryList({QStringLiteral("[wz]*.") + suffix})) QFile::remove(name);
                c.make();
                const QByteArray before = contents(z2);
                notice.clear();
                QCOMPARE(one.write(z, &notice), QStringList{z});
                QVERIFY2(contents(z2) == before, c.what);
                QVERIFY2(notice.contains(QStringLiteral("\u201E%1\u201C").arg(z2)), c.what);
            }

            // A set moved to another folder is still the set of its name.
            QVERIFY(QDir().mkpath(QStringLiteral("alt")));
            QCOMPARE(three.write(QStringLiteral("alt/v.") + suffix).size(), 3);
            QVERIFY(QDir().rename(QStringLiteral("alt"), QStringLiteral("neu")));
            notice.clear();
            one.write(QStringLiteral("neu/v.") + suffix, &notice);
            QVERIFY2(notice.isEmpty(), qPrintable(notice));
            QCOMPARE(QDir(QStringLiteral("neu")).entryList(QDir::Files), QStringList{QStringLiteral("v.") + suffix});
            QVERIFY(QDir(QStringLiteral("neu")).removeRecursively());
        }
        // The mark in every page, its place in the set: a text chunk before
        // a PNG's pixels, the description of an SVG.
        for (const QString& suffix : {QStringLiteral("png"), QStringLiteral("svg")}) {
            const QStringList pages = three.write(QStringLiteral("m.") + suffix);
            for (int k = 1; k <= 3; ++k) {
                const std::string name = QFile::encodeName(pages[k - 1]).toStdString();
                const QByteArray mark = platform::SheetPageMark(QStringLiteral("m.") + suffix, k);
                QVERIFY(platform::IsOwnSheetPage(name, suffix == QLatin1String("png"), mark));
                QVERIFY(!platform::IsOwnSheetPage(name, suffix != QLatin1String("png"), mark));
                QVERIFY(!platform::IsOwnSheetPage(name, suffix == QLatin1String("png"),
                                                  platform::SheetPageMark(QStringLiteral("m.") + suffix, k % 3 + 1)));
            }
        }
        QCOMPARE(QImageReader(QStringLiteral("m-3.png")).text(QStringLiteral("Software")), QStringLiteral("Lettrix"));
        QCOMPARE(QImageReader(QStringLiteral("m-3.png")).text(QStringLiteral("Lettrix-Bogen")),
                 QStringLiteral("m.png, Seite 3"));
        QCOMPARE(platform::SheetPageMark(QStringLiteral("/a/Klasse 4b & \u00DC.svg"), 1),
                 QByteArray("Klasse 4b %26 %C3%9C.svg, Seite 1"));
    }

    // An exercise of ordinary text: its pages hold no character of the
    // text, neither as text in the PDF nor drawn under a sign (an empty
    // answer box there); the solution pages name every character under its
    // sign. A character without a sign is an empty cell.
    void exerciseHidesEveryCharacterItsSolutionShowsThem() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyFlags);
        platform::SheetSettings settings;
        settings.sheetText = true;
        settings.options.exercise = true;
        settings.options.solution = true;
        settings.options.labels = true;  // no label on an exercise all the same
        settings.options.title = true;
        settings.title = QStringLiteral("Treffpunkt");
        const Text text = "TREFFPUNKT AM\nSTEG!";
        const platform::SignSheet sheet(lettrix::kFamilyFlags, text, settings);
        const lettrix::SheetLayout layout = sheet.layout(kA4);
        QCOMPARE(layout.pages, 2);
        sheet.write(QStringLiteral("ex.pdf"));
        auto pageText = [](int page) {
            // In the order the page was written: heading, signs, page number.
            return Run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), QStringLiteral("ex.pdf"), QStringLiteral("-")})
                .simplified();
        };
        // The title as typed: found by a search, no ligature for "ff".
        QCOMPARE(pageText(1), QStringLiteral("Treffpunkt Seite 1 von 2"));
        QCOMPARE(pageText(2).remove(u' '), QStringLiteral("L\u00F6sung:TreffpunktTREFFPUNKTAMSTEG!Seite2von2"));

        const QStringList pngs = sheet.write(QStringLiteral("ex.png"));
        QCOMPARE(pngs.size(), 2);
        const QImage exercise = Load(pngs[0]), solution = Load(pngs[1]);
        const int side = Px(lettrix::kSheetSign, 300);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' || text[i] == ' ') continue;
            const QString what = QStringLiteral("sign %1").arg(i);
            const QRect r = SignRect(layout.signs[i], 300, 3);
            const QRect below(r.left(), r.bottom() + 8, r.width(), Px(lettrix::kSheetLabelHeight, 300) - 10);
            QVERIFY2(DarkPixels(exercise, below) == 0, qPrintable(what));
            const QRect s = SignRect(layout.solution[i], 300, 3);
            const QRect label(s.left(), s.bottom() + 4, s.width(), Px(lettrix::kSheetLabelHeight, 300) - 6);
            QVERIFY2(DarkPixels(solution, label) > 8, qPrintable(what));
            if (text[i] == '!') {  // no flag for it: an empty frame
                QVERIFY(DarkPixels(exercise, r) == 0);
                QCOMPARE(exercise.pixel(r.center()), qRgb(255, 255, 255));
            } else {
                QCOMPARE(
                    exercise.copy(r),
                    signs::DrawSign(lettrix::kFamilyFlags, text[i], side, false).copy(3, 3, r.width(), r.height()));
            }
        }
        // The line break begins a row; the space between words shows nothing.
        QCOMPARE(layout.signs[14].x, lettrix::kSheetMargin);
        QVERIFY(!layout.signs[13].shown);
    }

    // A user's picture that is not square keeps its proportions, in the
    // middle of its square, and goes into the PDF without loss.
    void usersPictureLosslessInProportion() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyFlags);
        QImage own(80, 40, QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) own.setPixel(x, y, (x / 5 + y / 5) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        folder.save(lettrix::PictureName(lettrix::kFamilyFlags, 'A'), own);
        const platform::SignSheet sheet(lettrix::kFamilyFlags, "A", {});
        const QRect r = SignRect(sheet.layout(kA4).signs[0], 300, 3);
        sheet.write(QStringLiteral("own.png"));
        const QImage png = Load(QStringLiteral("own.png"));
        // A band of paper above and below, the picture across the middle.
        QCOMPARE(png.pixel(r.center().x(), r.top() + 10), qRgb(255, 255, 255));
        QCOMPARE(png.pixel(r.center().x(), r.bottom() - 10), qRgb(255, 255, 255));
        QVERIFY(png.pixel(r.left() + 2, r.center().y()) != qRgb(255, 255, 255));

        sheet.write(QStringLiteral("own.pdf"));
        const QStringList images =
            Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("own.pdf")}).split(u'\n');
        QCOMPARE(images.size(), 4);  // two lines of header, the picture, an empty end
        const QStringList columns = images[2].simplified().split(u' ');
        QCOMPARE(columns.value(8), QStringLiteral("image"));  // Flate, not jpeg
        QCOMPARE(columns.value(3).toInt() * 40, columns.value(4).toInt() * 80);
        const QImage page = PdfPage(QStringLiteral("own.pdf"), 1, 300);
        for (int block = 0; block < 8; ++block) {
            // The middle of each 5 x 5 block of the top row, in its colour.
            const double unit = (r.width() + 6) / 80.0;
            const QPoint centre(r.left() - 3 + static_cast<int>((block * 5 + 2.5) * unit),
                                r.top() - 3 + static_cast<int>((r.height() + 6) / 4.0 + 2.5 * unit));
            QVERIFY2(Near(page.pixelColor(centre), own.pixelColor(block * 5 + 2, 2), 4),
                     qPrintable(page.pixelColor(centre).name()));
        }
    }

    // A sheet text in Braille: the cells the encoder writes letter by letter
    // in each sign's place (the number sign once a number, the letter sign
    // after one), umlauts and marks with their own cells, no cell empty.
    void brailleSheetCellsInTheirPlace() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilyBraille);
        platform::SheetSettings settings;
        settings.sheetText = true;
        const Text text = "12B \xC4:!?";
        const std::vector<std::vector<const char*>> cells = {{"3456", "1"}, {"12"}, {"6", "12"}, {},
                                                             {"345"},       {"25"}, {"235"},     {"26"}};
        const platform::SignSheet sheet(lettrix::kFamilyBraille, text, settings);
        const lettrix::SheetLayout layout = sheet.layout(kA4);
        const QImage png = sheet.pageImage(kA4, 0);
        const int side = Px(lettrix::kSheetSign, 300);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            lettrix::signal_codes::BrailleSign sign;
            for (const char* dots : cells[i]) sign.cells[sign.count++] = lettrix::DotsOf(dots);
            const QRect r = SignRect(layout.signs[i], 300, 3);
            const QImage expected = signs::DrawBrailleSign(sign, side).copy(3, 3, r.width(), r.height());
            QVERIFY2(png.copy(r) == expected, qPrintable(QStringLiteral("sign %1").arg(i)));
        }
    }

    // Morse after ITU-R M.1677-1: a dash three dots long, the gaps one dot;
    // every sign, however long, keeps a margin to the frame.
    // Every sign of the Morse table, in the middle of its square on a sheet.
    void morseInItuProportions() {
        const int size = 10 * signs::kPictureSize;
        for (char c : lettrix::FamilyCharacters(lettrix::kFamilyMorse)) {
            const TextView code = c == ' ' ? TextView() : lettrix::MorseSign(c);
            if (code.empty()) continue;
            const QImage picture = signs::DrawSign(lettrix::kFamilyMorse, c, size, false);
            const int y = size / 2;
            int top = size, bottom = 0;  // the ink's rows
            for (int row = 0; row < size; ++row)
                for (int x = 0; x < size; ++x)
                    if (qGray(picture.pixel(x, row)) < 128) {
                        top = std::min(top, row);
                        bottom = std::max(bottom, row);
                    }
            QVERIFY2(std::abs(top + bottom - size) <= 4, qPrintable(QString(QChar(c))));
            std::vector<std::pair<int, int>> runs;  // ink runs: start, length
            for (int x = 0; x < size; ++x) {
                if (qGray(picture.pixel(x, y)) >= 128) continue;
                if (runs.empty() || runs.back().first + runs.back().second != x) runs.emplace_back(x, 0);
                ++runs.back().second;
            }
            const QString what =
                QStringLiteral("'%1' %2").arg(QChar(c)).arg(QString::fromLatin1(code.data(), code.size()));
            QCOMPARE(runs.size(), code.size());
            const double dot = static_cast<double>(runs.back().first + runs.back().second - runs.front().first) /
                               (std::count(code.begin(), code.end(), '.') +
                                3 * std::count(code.begin(), code.end(), '-') + static_cast<double>(code.size() - 1));
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const double expected = code[i] == '.' ? dot : 3 * dot;
                QVERIFY2(std::abs(runs[i].second - expected) <= 2, qPrintable(what));
                if (i > 0)
                    QVERIFY2(std::abs(runs[i].first - runs[i - 1].first - runs[i - 1].second - dot) <= 2,
                             qPrintable(what));
            }
            QVERIFY2(runs.front().first >= 4 * size / signs::kPictureSize, qPrintable(what));
            QVERIFY2(runs.back().first + runs.back().second <= size - 4 * size / signs::kPictureSize, qPrintable(what));
        }
    }

    // --- the window

    void buttonsBesideCodeEintragen() {
        AppFixture app;
        TForm2& f = *app.form2;
        QCOMPARE(f.BitBtn1->geometry(), QRect(1488, 832, 147, 25));
        QCOMPARE(f.BitBtn2->geometry(), QRect(1328, 832, 145, 25));
        QCOMPARE(f.GroupBox1->geometry(), QRect(8, 8, 1633, 817));
        QCOMPARE(f.PrintButton->geometry(), QRect(1008, 832, 145, 25));
        QCOMPARE(f.ExportButton->geometry(), QRect(1168, 832, 145, 25));
        QCOMPARE(f.PrintButton->accessibleName(), QStringLiteral("Drucken\u2026"));
        QCOMPARE(f.ExportButton->accessibleName(), QStringLiteral("Exportieren\u2026"));
        // Tab goes on from "Code eintragen" to the two.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.BitBtn2->setEnabled(true);
        f.BitBtn2->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.PrintButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.ExportButton);
    }

    // A character without a sign in its family: a dashed outline around
    // "kein Signal" on the plain ground, nothing coloured or filled that could
    // pass for a flag or a signaller; at print resolution as in the grid.
    void noSignalIsNoShape() {
        for (const auto& [family, c] : std::initializer_list<std::pair<int, char>>{{lettrix::kFamilyFlags, '.'},
                                                                                   {lettrix::kFamilyFlags, ' '},
                                                                                   {lettrix::kFamilyFlags, ';'},
                                                                                   {lettrix::kFamilySemaphore, '('},
                                                                                   {lettrix::kFamilySemaphore, '/'}}) {
            for (int size : {signs::kPictureSize, 4 * signs::kPictureSize}) {
                const QImage picture = signs::DrawSign(family, c, size);
                const QString what = QStringLiteral("%1 '%2' at %3").arg(family).arg(QChar(c)).arg(size);
                const QRgb ground = picture.pixel(1, 1);
                int coloured = 0, differing = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const QColor px = picture.pixelColor(x, y);
                        if (px.hsvSaturation() > 60) ++coloured;
                        if (picture.pixel(x, y) != ground) ++differing;
                    }
                QVERIFY2(coloured == 0, qPrintable(what));
                // Only lines and letters: a small part of the picture.
                QVERIFY2(differing < size * size / 5, qPrintable(what));
                // The outline's top edge is dashed: ink and gaps alternate.
                const int y = 4 * size / signs::kPictureSize + size / (2 * signs::kPictureSize);
                int changes = 0;
                bool inked = false;
                for (int x = size / 8; x < size - size / 8; ++x) {
                    const bool ink = qGray(picture.pixel(x, y)) < qGray(ground) - 40;
                    if (ink != inked) ++changes;
                    inked = ink;
                }
                QVERIFY2(changes >= 10, qPrintable(what + QStringLiteral(": %1 changes").arg(changes)));
            }
        }
        // A real sign is no such picture.
        QVERIFY(signs::DrawSign(lettrix::kFamilyFlags, 'A') != signs::DrawSign(lettrix::kFamilyFlags, '.'));
    }

    // The sheet's title names the family the grid shows, until the user
    // types a title of their own.
    void sheetTitleFollowsTheFamily() {
        struct TitleDialogs : FakeDialogs {
            QStringList offered;
            QString typed;
            bool chooseSettings(QWidget*, platform::SheetSettings& settings) override {
                offered << settings.title;
                if (!typed.isEmpty()) settings.title = typed;
                settings.options.title = true;
                return true;
            }
        } dialogs;
        PictureFolder folder;
        for (int family = lettrix::kFamilyFlags; family <= lettrix::kFamilyMorse; ++family)
            WriteGeneratedSet(folder, family);
        AppFixture app(AppFixture::Folder::Current);
        TForm2& f = *app.form2;
        app.state.WorkText = "AB";
        auto fillAndExport = [&](int family) {
            app.state.GraphicMode = static_cast<std::uint8_t>(family);
            f.BitBtn2->setEnabled(true);
            AppFixture::click(f.BitBtn2);
            AppFixture::click(f.ExportButton);
        };
        fillAndExport(lettrix::kFamilySemaphore);
        fillAndExport(lettrix::kFamilyBraille);
        dialogs.typed = QStringLiteral("Klasse 4b");
        fillAndExport(lettrix::kFamilyBraille);
        dialogs.typed.clear();
        fillAndExport(lettrix::kFamilyMorse);
        QCOMPARE(dialogs.offered, (QStringList{QStringLiteral("Signalgast-Code"), QStringLiteral("Braille-Schrift"),
                                               QStringLiteral("Braille-Schrift"), QStringLiteral("Klasse 4b")}));
        QCOMPARE(app.errors.messages, QStringList());
        // A title of more than three lines: written cut, and the user told.
        QVERIFY(app.warnings.messages.isEmpty());
        dialogs.typed = QStringLiteral("Eine sehr lange \u00DCberschrift ").repeated(12);
        dialogs.exportFile = QDir::current().filePath(QStringLiteral("lang.pdf"));
        fillAndExport(lettrix::kFamilyMorse);
        QVERIFY(QFileInfo::exists(dialogs.exportFile));
        QCOMPARE(app.warnings.messages.size(), 1);
        QVERIFY(app.warnings.messages[0].contains(QStringLiteral("drei Zeilen")));
    }

    // The buttons act on what the grid shows after "Code eintragen", not on
    // a working text changed since.
    void exportAndPrintWhatTheGridShows() {
        PictureFolder folder;
        WriteGeneratedSet(folder, lettrix::kFamilySemaphore);
        AppFixture app(AppFixture::Folder::Current);
        FakeDialogs dialogs;
        TForm2& f = *app.form2;

        AppFixture::click(f.PrintButton);  // nothing shown yet
        QCOMPARE(app.warnings.messages.size(), 1);
        QCOMPARE(dialogs.settingsAsked, 0);

        app.state.GraphicMode = lettrix::kFamilySemaphore;
        app.state.WorkText = "WINK 42";
        f.BitBtn2->setEnabled(true);
        AppFixture::click(f.BitBtn2);
        app.state.WorkText = "ANDERER TEXT";  // after the grid was filled

        dialogs.answer.options.labels = true;
        dialogs.exportFile = QDir::current().filePath(QStringLiteral("wink.png"));
        AppFixture::click(f.ExportButton);
        QCOMPARE(dialogs.exportsAsked, 1);
        const platform::SignSheet expected(lettrix::kFamilySemaphore, "WINK 42", dialogs.answer);
        expected.write(QStringLiteral("expected.png"));
        QCOMPARE(Load(dialogs.exportFile), Load(QStringLiteral("expected.png")));

        dialogs.printFile = QDir::current().filePath(QStringLiteral("print.pdf"));
        dialogs.printPage = QPageSize(QPageSize::Letter);
        AppFixture::click(f.PrintButton);
        QCOMPARE(dialogs.previews, 1);
        QCOMPARE(PdfPages(dialogs.printFile), 1);
        QCOMPARE(PdfPageSize(dialogs.printFile), QStringLiteral("612 x 792"));
        // The signs stand on the Letter page where its layout puts them.
        const lettrix::SheetLayout letter = expected.layout({215.9, 279.4});
        const QImage page = PdfPage(dialogs.printFile, 1, 100);
        const QRect r = SignRect(letter.signs[0], 100, 2);
        QVERIFY(MeanDifference(page.copy(r), signs::DrawSign(lettrix::kFamilySemaphore, 'W', Px(16, 100), false)
                                                 .copy(2, 2, r.width(), r.height())) < 20);

        // Cancelled: nothing asked further, nothing written.
        dialogs.accept = false;
        QFile::remove(dialogs.exportFile);
        AppFixture::click(f.ExportButton);
        QCOMPARE(dialogs.exportsAsked, 1);
        QVERIFY(!QFileInfo::exists(dialogs.exportFile));
        QCOMPARE(app.errors.messages, QStringList());
    }

    // The sheet of a grid filled from an edited text shows what the grid
    // shows: a small letter as its capital, a sign the picture set lacks
    // drawn (Braille and Morse have the umlauts, Braille the exclamation
    // mark), "kein Signal" for a character without a sign, as the grid's
    // cell (not the placeholder of an unused cell); from the window's buttons
    // as from the sheet itself.
    void sheetOfAnEditedText() {
        PictureFolder folder;
        for (int family = lettrix::kFamilyFlags; family <= lettrix::kFamilyMorse; ++family)
            WriteGeneratedSet(folder, family);
        const Text text = "Ab\xE4!";
        const int side = Px(lettrix::kSheetSign, 300);
        for (int family = lettrix::kFamilyFlags; family <= lettrix::kFamilyMorse; ++family) {
            auto expected = [&](char c) {
                if (c == 0) return signs::DrawNoSignal(family, '!', side, false);
                if (family == lettrix::kFamilyBraille)
                    return signs::DrawBrailleSign(lettrix::SheetBrailleSigns(TextView(&c, 1))[0], side);
                return signs::DrawSign(family, c, side, false);
            };
            const bool umlauts = family >= lettrix::kFamilyBraille;
            const char shown[] = {'A', 'B', umlauts ? '\xC4' : '\0', family == lettrix::kFamilyBraille ? '!' : '\0'};
            const platform::SignSheet sheet(family, text, {});
            QCOMPARE(sheet.signCount(), 4);
            const lettrix::SheetLayout layout = sheet.layout(kA4);
            const QImage page = sheet.pageImage(kA4, 0);
            for (int i = 0; i < 4; ++i) {
                const QRect r = SignRect(layout.signs[static_cast<std::size_t>(i)], 300, 3);
                QVERIFY2(page.copy(r) == expected(shown[i]).copy(3, 3, r.width(), r.height()),
                         qPrintable(QStringLiteral("family %1, sign %2").arg(family).arg(i)));
            }
        }
        AppFixture app(AppFixture::Folder::Current);
        FakeDialogs dialogs;
        TForm2& f = *app.form2;
        app.state.GraphicMode = lettrix::kFamilyMorse;
        app.state.WorkText = text;
        f.BitBtn2->setEnabled(true);
        AppFixture::click(f.BitBtn2);
        QCOMPARE(app.warnings.messages.size(), 1);  // the exclamation mark
        dialogs.exportFile = QDir::current().filePath(QStringLiteral("edited.png"));
        AppFixture::click(f.ExportButton);
        platform::SignSheet(lettrix::kFamilyMorse, text, dialogs.answer).write(QStringLiteral("expected.png"));
        QCOMPARE(Load(dialogs.exportFile), Load(QStringLiteral("expected.png")));
        dialogs.printFile = QDir::current().filePath(QStringLiteral("edited.pdf"));
        AppFixture::click(f.PrintButton);
        QCOMPARE(PdfPages(dialogs.printFile), 1);
        QCOMPARE(app.errors.messages, QStringList());
        QCOMPARE(app.warnings.messages.size(), 1);
    }

    // The real options dialog, by keyboard alone: Tab to an option, Space
    // ticks it, Enter accepts; every control named for a screen reader.
    void optionsDialogByKeyboard() {
        platform::SheetSettings settings;
        settings.title = QStringLiteral("Flaggenzeichen");
        QStringList names;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QVERIFY(QApplication::focusWidget());
            for (QWidget* w : dialog->findChildren<QWidget*>())
                if (w->focusPolicy() & Qt::TabFocus) names << w->accessibleName();
            // The first option has the focus: "Zeichen unter jedem Bild".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // Titelzeile
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" 3b"));
            auto next = [](Qt::Key key) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (key != Qt::Key_unknown) QTest::keyClick(QApplication::focusWidget(), key);
            };
            next(Qt::Key_unknown);  // Schlüssel
            next(Qt::Key_Space);    // Übungsblatt
            next(Qt::Key_Space);    // Lösung, offered with the exercise
            next(Qt::Key_Space);    // Name und Datum
            next(Qt::Key_Up);       // Zeichengröße, one millimetre more
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            next(Qt::Key_Down);   // Papier: A5
            next(Qt::Key_Space);  // Querformat
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QVERIFY(platform::CurrentSheetDialogs().chooseSettings(nullptr, settings));
        QVERIFY(settings.options.labels);
        QVERIFY(settings.options.title);
        QVERIFY(!settings.options.key);
        QVERIFY(settings.options.exercise && settings.options.solution && settings.options.nameLine);
        QCOMPARE(settings.options.sign, 18.0);
        QVERIFY(settings.paper == lettrix::SheetPaper::A5 && settings.landscape);
        QCOMPARE(settings.title, QStringLiteral("Flaggenzeichen 3b"));
        for (const char* name : {"Zeichen unter jedem Bild", "Titel", "Schl\u00FCssel: das ganze Alphabet der Familie",
                                 "\u00DCbungsblatt: kein Zeichen, K\u00E4stchen f\u00FCr die Antworten",
                                 "L\u00F6sung auf eigenen Seiten anh\u00E4ngen", "Name und Datum unter dem Titel",
                                 "Zeichengr\u00F6\u00DFe in Millimetern", "Papier", "Querformat"})
            QVERIFY2(names.contains(QString::fromUtf8(name)), name);
    }

    void commandLineOfTheSheet() {
        using Action = lettrix::CommandLine::Action;
        const struct {
            QStringList arguments;
            Action action;
            int family;
            const char* input;  // for Action::Sheet
            const char* error;  // start of the message for Action::Error
        } cases[] = {
            {{"--sheet", "2", "--output", "a.svg"}, Action::Sheet, 2, "", ""},
            {{"--sheet", "BRAILLE", "--output", "a.PDF", "--labels", "--key", "t.txt"}, Action::Sheet, 3, "t.txt", ""},
            {{"t.txt", "--output", "a.png", "--sheet", "morse", "--title", ""}, Action::Sheet, 4, "t.txt", ""},
            {{"--sheet", "flag", "--output", "a.png", "-"}, Action::Sheet, 1, "", ""},  // standard input
            {{"--sheet", "0", "--output", "a.pdf"}, Action::Error, 0, "", "Unbekannte Familie: 0"},
            {{"--sheet", "flags", "--output", "a.pdf"}, Action::Error, 0, "", "Unbekannte Familie: flags"},
            {{"--sheet", "1"}, Action::Error, 0, "", "Die Option --sheet verlangt --output"},
            {{"--sheet", "1", "--output", "a.jpg"}, Action::Error, 0, "", "Die Ausgabedatei muss auf"},
            {{"--sheet", "1", "--output", "pdf"}, Action::Error, 0, "", "Die Ausgabedatei muss auf"},
            {{"--sheet", "1", "--output"}, Action::Error, 0, "", "Die Option --output verlangt einen Wert"},
            {{"--sheet", "1", "--output", "a.pdf", "x.txt", "y.txt"},
             Action::Error,
             0,
             "",
             "Unerwartetes Argument: y.txt"},
            // "--" ends the options, --NAME=VALUE as lettrix-cli takes them
            {{"--sheet=wink", "--output=a.png", "--", "-x.txt"}, Action::Sheet, 2, "-x.txt", ""},
            {{"--sheet", "1", "--output", "a.pdf", "--", "--key"}, Action::Sheet, 1, "--key", ""},
            {{"--sheet", "1", "--output", "a.pdf", "--", "x", "y"}, Action::Error, 0, "", "Unerwartetes Argument: y"},
            {{"--sheet", "1", "--output=a.pdf", "--labels=ja"},
             Action::Error,
             0,
             "",
             "Die Option --labels nimmt keinen"},
            {{"--labels"}, Action::Error, 0, "", "Die Optionen des Bogens"},
            {{"--exercise"}, Action::Error, 0, "", "Die Optionen des Bogens"},
            {{"--sheet", "1", "--output", "a.pdf", "--size", "9"}, Action::Error, 0, "", "Die Zeichengr"},
            {{"--sheet", "1", "--output", "a.pdf", "--size=41"}, Action::Error, 0, "", "Die Zeichengr"},
            {{"--sheet", "1", "--output", "a.pdf", "--size", "zehn"}, Action::Error, 0, "", "Die Zeichengr"},
            {{"--sheet", "1", "--output", "a.pdf", "--paper", "a3"}, Action::Error, 0, "", "Unbekanntes Papier: a3"},
            {{"--sheet", "1", "--output", "a.pdf", "--strict=ja"}, Action::Error, 0, "", "Die Option --strict nimmt"},
            {{"x.txt"}, Action::Error, 0, "", "Unerwartetes Argument: x.txt"},
        };
        for (const auto& c : cases) {
            const lettrix::CommandLine line = lettrix::ParseCommandLine(c.arguments);
            const QString what = c.arguments.join(u' ');
            QVERIFY2(line.action == c.action, qPrintable(what + QStringLiteral(": ") + line.error));
            if (c.action == Action::Sheet) {
                QCOMPARE(line.sheetFamily, c.family);
                QCOMPARE(line.sheetInput, QString::fromUtf8(c.input));
            } else {
                QVERIFY2(line.error.startsWith(QString::fromUtf8(c.error)),
                         qPrintable(what + QStringLiteral(": ") + line.error));
            }
        }
        const lettrix::CommandLine all = lettrix::ParseCommandLine(
            {"--pictures", "p", "--sheet", "4", "--output", "o.pdf", "--labels", "--key", "--title", "Klasse 4b"});
        QVERIFY(all.sheetLabels && all.sheetKey && all.sheetTitleGiven);
        QCOMPARE(all.sheetTitle, QStringLiteral("Klasse 4b"));
        QCOMPARE(all.sheetOutput, QStringLiteral("o.pdf"));
        QCOMPARE(all.pictureFolder, QStringLiteral("p"));
        QVERIFY(!all.sheetExercise && !all.sheetSolution && !all.sheetNameLine && !all.sheetStrict);
        QCOMPARE(all.sheetSize, 16.0);
        const lettrix::CommandLine worksheet =
            lettrix::ParseCommandLine({"--sheet", "4", "--output", "o.pdf", "--solution", "--name-line", "--strict",
                                       "--size", "12.5", "--paper=LETTER", "--landscape"});
        QVERIFY2(worksheet.action == Action::Sheet, qPrintable(worksheet.error));
        QVERIFY(worksheet.sheetExercise);  // a solution comes with its exercise
        QVERIFY(worksheet.sheetSolution && worksheet.sheetNameLine && worksheet.sheetStrict);
        QCOMPARE(worksheet.sheetSize, 12.5);
        QVERIFY(worksheet.sheetPaper == lettrix::SheetPaper::Letter && worksheet.sheetLandscape);
    }

    void suffixFromTheChosenFileType() {
        const struct {
            const char* path;
            const char* filter;
            const char* expected;
        } cases[] = {
            {"brief", "PNG-Bild, 300 dpi (*.png)", "brief.png"},
            {"brief", "SVG-Grafik (*.svg)", "brief.svg"},
            {"brief", "PDF-Dokument (*.pdf)", "brief.pdf"},
            {"brief.PNG", "PDF-Dokument (*.pdf)", "brief.PNG"},  // a suffix of the three stays
            {"brief.v2", "SVG-Grafik (*.svg)", "brief.v2.svg"},
        };
        for (const auto& c : cases)
            QCOMPARE(platform::WithSheetSuffix(QString::fromUtf8(c.path), QString::fromUtf8(c.filter)),
                     QString::fromUtf8(c.expected));
    }
};

QTEST_MAIN(TestSheet)
#include "test_sheet.moc"

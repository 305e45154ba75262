// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet of signs to print or to save: the signs the grid of "Pictavo"
// shows, or those of any text, large, in reading order, wrapped to the page
// (layout in core/graphic/sheet_layout.h); an exercise shows no character
// of the text anywhere, its solution follows on pages of its own.
//
// Each sign is taken from the picture folder as the grid takes it. A picture
// the generator drew (the file equals what the sign painter draws at 59 x 59)
// is drawn again by the sign painter at the sheet's resolution; any other
// picture, a user's own, is enlarged as it is, without smoothing.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <string>
#include <vector>

#include "core/graphic/sheet_layout.h"
#include "core/graphic/signal_tables.h"
#include "core/text.h"

class QPainter;
class QPagedPaintDevice;

namespace platform {

// What a sheet shows besides the signs, and on which paper.
struct SheetSettings {
    lettrix::SheetOptions options;  // titleLines follows from the title
    QString title;                  // used when options.title
    // The paper of files and of the printer, at first.
    lettrix::SheetPaper paper = lettrix::SheetPaper::A4;
    bool landscape = false;
    lettrix::SheetPage page() const { return lettrix::PaperPage(paper, landscape); }
    // The text is a sheet text (core/graphic/sheet_text.h): a character
    // without a sign is an empty cell, and its rows follow its line breaks.
    // Otherwise every character shows the picture the grid shows for it.
    bool sheetText = false;
};

// Raster output resolution (PNG).
inline constexpr int kSheetRasterDpi = 300;

class SignSheet {
public:
    // The signs of `text` in `family` (1 to 4): as "Code eintragen" loads
    // the first 312 characters, or every character of a sheet text. Raises
    // Error as LoadBitmapFile for a picture of the text that cannot be read.
    SignSheet(int family, lettrix::TextView text, SheetSettings settings);

    int family() const { return family_; }
    int signCount() const { return static_cast<int>(text_.size()); }
    lettrix::SheetLayout layout(const lettrix::SheetPage& page) const;

    // The title's lines on a page of `page`: wrapped between words, at most
    // three, the third cut with "…" when the title needs more (`cut`).
    QStringList titleLines(const lettrix::SheetPage& page, bool* cut = nullptr) const;

    // Paints every page on a printer or PDF writer, in the size of its page
    // layout; each page after the first begins with newPage(). False when the
    // device cannot be painted on (a file that cannot be written).
    bool paint(QPagedPaintDevice& device) const;

    // Page `index` as an image at `dpi` (white paper).
    QImage pageImage(const lettrix::SheetPage& page, int index, int dpi = kSheetRasterDpi) const;

    // Writes the sheet in the format of the file's suffix: .pdf (all pages),
    // .png (300 dpi) or .svg, one file a page for these two: FILE for
    // the first page, then NAME-2.png, NAME-3.png ... beside it. The files
    // appear whole and all together or not at all (core/file_writer.h).
    // Pages of an older, longer set by these names that follow the new last
    // page are removed when each says it is that page of a set of the same
    // first file name (SheetPageMark); any other file stays (another program's,
    // a sheet of its own, a page of another set), and `notice`, when given,
    // tells the user in one line that older pages may remain.
    // Raises Error for another suffix or a file that cannot be written (the
    // message names the file and the reason), std::bad_alloc when memory
    // runs short. Returns the files written.
    QStringList write(const QString& path, QString* notice = nullptr) const {
        return write(path, settings_.page(), notice);
    }
    QStringList write(const QString& path, const lettrix::SheetPage& page, QString* notice = nullptr) const;

private:
    // The title of the document's metadata: the sheet's title, or the
    // family's name.
    QString documentTitle() const;

    struct Sign {
        // Empty: a character without a sign (a frame alone); Gap: the space
        // between words of a sheet text (nothing at all); NoSignal: a
        // character of the grid's text the family has no sign for, drawn as
        // "kein Signal" like the grid's cell.
        enum class Kind { Painted, Placeholder, Bitmap, Empty, Gap, NoSignal } kind = Kind::Placeholder;
        char character = 0;  // of a painted sign
        // A painted Braille sign: its cells in the sign's place in the text
        // (the number sign only before the first digit of a number, the
        // letter sign before A-J after one).
        lettrix::signal_codes::BrailleSign braille;
        QImage bitmap;    // a user's picture
        QImage enlarged;  // the same, eight times, for the vector formats
    };

    // Paints page `index` on a painter whose units are pixels at `dpi`, from
    // the top-left corner of the paper.
    void paintPage(QPainter& p, const lettrix::SheetPage& page, const lettrix::SheetLayout& layout, int index,
                   double dpi, bool raster) const;
    void paintSign(QPainter& p, const Sign& sign, const QRectF& target, bool raster) const;
    // Page `index` on `canvas` (white paper), made anew only when its size
    // differs.
    void drawPage(QImage& canvas, const lettrix::SheetPage& page, const lettrix::SheetLayout& layout, int index,
                  int dpi) const;
    lettrix::SheetOptions optionsFor(const lettrix::SheetPage& page) const;

    int family_;
    lettrix::Text text_;       // the characters shown
    std::vector<Sign> signs_;  // one a character
    std::vector<Sign> key_;    // one a character of the family's alphabet
    SheetSettings settings_;
};

// The page layout of a sheet's paper, without margins (the sheet keeps its
// own), turned to landscape when the page is wider than high.
QPageLayout SheetPageLayout(const lettrix::SheetPage& page);

// The file names write() uses for a sheet of `pages` pages.
QStringList SheetFileNames(const QString& path, int pages);

// The mark of page `page` (from 1) of the set whose first file is `path`:
// "NAME, Seite K", NAME the first file's name without its folder (so that a
// moved folder keeps its sets), its bytes beyond ASCII letters, digits,
// "-._~" and the space as %XX. Every PNG and SVG page carries it, a sheet of
// one page too: a later sheet removes a file as an older page of its own set
// only when the file says it is that page.
QByteArray SheetPageMark(const QString& path, int page);

// The description every SVG page begins with; the page's mark follows
// after ": ".
inline constexpr char kSvgPageMark[] = "Bogen von Lettrix";

// Whether the file at `path` (a name on the file system, not followed when
// it is a symbolic link) is a regular file whose beginning holds `pageMark`
// as the mark of a PNG page (`png`) or of an SVG page.
bool IsOwnSheetPage(const std::string& path, bool png, const QByteArray& pageMark);

}  // namespace platform

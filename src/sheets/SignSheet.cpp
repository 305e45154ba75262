// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/SignSheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <future>
#include <map>
#include <new>
#include <system_error>
#include <thread>

#include "core/graphic/picture_names.h"
#include "core/graphic/sheet_text.h"
#include "core/graphic/signal_tables.h"
#include "core/headroom.h"
#include "core/messages.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/PictureCell.h"
#include "platform/SafeFile.h"
#include "sheets/PngWriter.h"
#include "signs/SignPainter.h"

namespace platform {
namespace {

namespace sig = lettrix::signal_codes;

constexpr int kBitmapEnlargement = 8;

double Pixels(double mm, double dpi) { return mm * dpi / 25.4; }

// Without shaping the text keeps its letters: no ligature stands for "ff"
// or "fi", so that a search in the PDF finds the words as typed.
QFont SheetFont(double mm, double dpi, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(Pixels(mm, dpi)))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The sizes of the sheet's lines of text, in millimetres.
constexpr double kTitleFont = 6.0;
constexpr double kHeadingFont = 4.5;
constexpr double kLabelFont = 3.6;
constexpr double kSmallFont = 3.5;  // the page number, the name line

// Where the title is measured: fine enough that the lines fit at any
// resolution the sheet is drawn at.
constexpr double kMeasureDpi = 1200;

// A control character is named visibly ("^M"); a vector file could not hold
// it anyway (no control character is allowed in XML).
QString LabelOf(char c) {
    return c == ' ' ? signs::CharacterLabel(c) : ToQString(lettrix::VisibleText(lettrix::TextView(&c, 1)));
}

// Whether a character may stand in a title: no control character (a line
// of text shows none), none that XML 1.0 does not allow in the markup of a
// vector file (U+FFFE, U+FFFF, a surrogate without its partner) and no other
// non-character (U+FDD0 to U+FDEF, the last two of every plane).
bool TitleCharacter(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xFDD0 && c <= 0xFDEF) return false;
    return (c & 0xFFFE) != 0xFFFE && c <= 0x10FFFF;
}

// The title with only the characters a line of text and the markup of a
// vector file can hold.
// A line break (LF, CR LF or CR) stays, as one LF: the title's lines follow
// it.
QString TitleText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            result.append(u'\n');
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (TitleCharacter(QChar::surrogateToUcs4(c, text[i + 1]))) {
                result.append(c);
                result.append(text[i + 1]);
            }
            ++i;
        } else if (TitleCharacter(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

// An image Qt could not allocate is null; the sheet says so instead of
// painting nothing.
QImage Checked(QImage image) {
    if (image.isNull()) throw std::bad_alloc();
    return image;
}

QImage Rgb32(const QImage& image) { return Checked(image.convertToFormat(QImage::Format_RGB32)); }

// The sign painter's drawings of a family at 59 x 59, by picture name: the
// pictures the generator writes.
class GeneratedPictures {
public:
    explicit GeneratedPictures(int family) : family_(family) {}

    // The character whose generated picture the file shows, 0 for the
    // placeholder, or -1 when the file is no generated picture.
    int match(const lettrix::Text& name, const QImage& file) {
        auto found = verdicts_.find(name);
        if (found != verdicts_.end()) return found->second;
        int verdict = -1;
        if (name == lettrix::kPlaceholderPicture) {
            if (Rgb32(file) == Checked(signs::DrawPlaceholder())) verdict = 0;
        } else {
            for (char c : sig::kSignalCharacters)
                if (lettrix::PictureName(family_, static_cast<unsigned char>(c)) == name) {
                    if (Rgb32(file) == Checked(signs::DrawSign(family_, c))) verdict = static_cast<unsigned char>(c);
                    break;
                }
        }
        verdicts_.emplace(name, verdict);
        return verdict;
    }

private:
    int family_;
    std::map<lettrix::Text, int> verdicts_;
};

}  // namespace

SignSheet::SignSheet(int family, lettrix::TextView text, SheetSettings settings)
    : family_(family), settings_(std::move(settings)) {
    settings_.title = TitleText(settings_.title);
    std::vector<lettrix::Text> names;
    // Of a cell the sign painter draws: its sign, or "kein Signal".
    constexpr char kPaintedSign = 1;
    constexpr char kNoSignal = 2;
    std::vector<char> painted;
    if (settings_.sheetText) {
        text_ = lettrix::Text(text);
        names.reserve(text.size());
        for (char c : text_)
            names.push_back(lettrix::HasSheetSign(family, c) && c != ' ' && c != '\n'
                                ? lettrix::PictureName(family, static_cast<unsigned char>(c))
                                : lettrix::Text());
    } else {
        // The pictures "Code eintragen" shows for the text: a small letter
        // its capital's, a sign the picture set lacks drawn by the painter,
        // a character without a sign of the family "kein Signal", unless
        // the folder has a picture by the name in either case.
        const std::size_t count = std::min<std::size_t>(text.size(), lettrix::kPictureCellCount);
        text_.reserve(count);
        names.reserve(count);
        painted.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const lettrix::CellSign sign = lettrix::CellSignOf(family, text[i]);
            lettrix::Text name = lettrix::PictureName(family, lettrix::Byte(sign.character));
            const bool file = sign.kind == lettrix::CellSignKind::Picture || PictureFileExists(name);
            painted[i] = file ? 0 : sign.kind == lettrix::CellSignKind::OwnSign ? kPaintedSign : kNoSignal;
            // The label names the sign shown, or the character without one.
            text_.push_back(sign.kind == lettrix::CellSignKind::NoSign ? text[i] : sign.character);
            names.push_back(std::move(name));
        }
    }
    PictureCache files;
    GeneratedPictures generated(family);
    std::map<lettrix::Text, Sign> resolved;  // one copy of a picture for all its cells
    auto resolve = [&](const lettrix::Text& name, const QImage& file) {
        auto known = resolved.find(name);
        if (known != resolved.end()) return known->second;
        Sign sign;
        const int match = generated.match(name, file);
        if (match > 0) {
            sign.kind = Sign::Kind::Painted;
            sign.character = static_cast<char>(match);
            if (const auto cells = sig::BrailleFor(sign.character)) sign.braille = *cells;
        } else if (match == 0) {
            sign.kind = Sign::Kind::Placeholder;
        } else {
            sign.kind = Sign::Kind::Bitmap;
            sign.bitmap = Rgb32(file);
            // Enlarged by whole pixels for the vector formats, so that no
            // viewer smooths the picture.
            sign.enlarged = Checked(sign.bitmap.scaled(sign.bitmap.size() * kBitmapEnlargement, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation));
        }
        resolved.emplace(name, sign);
        return sign;
    };
    // The picture of a sign, or the painter's drawing where the picture set
    // has none: the signs the family's code has besides the pictures'
    // characters (Braille and Morse), and the key's signs a folder lacks.
    auto paintedSign = [&](char c) {
        Sign sign;
        sign.kind = Sign::Kind::Painted;
        sign.character = c;
        if (family == lettrix::kFamilyBraille) sign.braille = lettrix::SheetBrailleSigns(lettrix::TextView(&c, 1))[0];
        return sign;
    };
    auto sheetSign = [&](char c, const lettrix::Text& name) {
        if (sig::kSignalCharacters.find(c) != lettrix::TextView::npos) return resolve(name, files.load(name));
        return paintedSign(c);
    };
    const std::vector<sig::BrailleSign> braille = settings_.sheetText && family == lettrix::kFamilyBraille
                                                      ? lettrix::SheetBrailleSigns(text_)
                                                      : std::vector<sig::BrailleSign>();
    signs_.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const lettrix::Text& name = names[i];
        if (name.empty() && !(settings_.sheetText && lettrix::HasOwnSign(family, text_[i]) && text_[i] != ' ')) {
            signs_.push_back(
                Sign{text_[i] == ' ' || text_[i] == '\n' ? Sign::Kind::Gap : Sign::Kind::Empty, 0, {}, {}, {}});
            continue;
        }
        auto known = resolved.find(name);
        if (!painted.empty() && painted[i] == kNoSignal) {
            signs_.push_back(Sign{Sign::Kind::NoSignal, text_[i], {}, {}, {}});
            continue;
        }
        Sign sign = !painted.empty() && painted[i] != 0        ? paintedSign(text_[i])
                    : !name.empty() && known != resolved.end() ? known->second
                    : settings_.sheetText                      ? sheetSign(text_[i], name)
                                                               : resolve(name, files.load(name));
        if (!braille.empty()) sign.braille = braille[i];
        signs_.push_back(std::move(sign));
    }
    if (settings_.options.key) {
        // The key shows the folder's pictures too; where the folder lacks one
        // the generated sign stands in. A character without a sign of the
        // family (the flags' marks, a space that is no sign) is left out.
        for (char c : lettrix::FamilyCharacters(family)) {
            const bool shown = c == ' ' ? family == lettrix::kFamilySemaphore : lettrix::HasOwnSign(family, c);
            if (!shown) continue;
            const lettrix::Text name = lettrix::PictureName(family, static_cast<unsigned char>(c));
            Sign sign;
            if (sig::kSignalCharacters.find(c) != lettrix::TextView::npos) {
                try {
                    sign = resolve(name, files.load(name));
                } catch (const Error&) {
                    sign.kind = Sign::Kind::Painted;
                }
            } else {
                sign.kind = Sign::Kind::Painted;
            }
            sign.character = c;
            if (family == lettrix::kFamilyBraille)
                sign.braille = lettrix::SheetBrailleSigns(lettrix::TextView(&c, 1))[0];
            key_.push_back(std::move(sign));
        }
    }
}

QStringList SignSheet::titleLines(const lettrix::SheetPage& page, bool* cut) const {
    if (cut != nullptr) *cut = false;
    const QFontMetricsF metrics(SheetFont(kTitleFont, kMeasureDpi, true));
    // A little room to spare for the rounding of another resolution.
    const double width = Pixels(std::max(1.0, page.width - 2 * lettrix::kSheetMargin), kMeasureDpi) * 0.97;
    auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    // Each line of the title (between its line breaks) begins a line of its
    // own, and wraps between words.
    const QStringList paragraphs = settings_.title.trimmed().split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString line;
        const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
        for (const QString& word : words) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (fits(longer)) {
                line = longer;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            // A word wider than the line is cut where it must.
            line.clear();
            for (const QChar c : word) {
                if (!line.isEmpty() && !fits(line + c)) {
                    lines << line;
                    line.clear();
                }
                line += c;
            }
        }
        if (!line.isEmpty()) lines << line;
    }
    if (lines.isEmpty()) lines << QString();
    if (lines.size() > lettrix::kSheetTitleLines) {
        QString rest = lines.mid(lettrix::kSheetTitleLines - 1).join(u' ');
        lines = lines.mid(0, lettrix::kSheetTitleLines - 1);
        lines << metrics.elidedText(rest + QStringLiteral(" \u2026"), Qt::ElideRight, width);
        if (!lines.back().endsWith(QChar(0x2026))) lines.back() += QChar(0x2026);
        if (cut != nullptr) *cut = true;
    }
    return lines;
}

lettrix::SheetOptions SignSheet::optionsFor(const lettrix::SheetPage& page) const {
    lettrix::SheetOptions options = settings_.options;
    options.wrapWords = settings_.sheetText;
    options.titleLines = options.title ? static_cast<int>(titleLines(page).size()) : 0;
    options.sign = std::clamp(options.sign, lettrix::kSheetSmallestSign, lettrix::kSheetLargestSign);
    return options;
}

lettrix::SheetLayout SignSheet::layout(const lettrix::SheetPage& page) const {
    return lettrix::LayOutSheet(page, text_, static_cast<int>(key_.size()), optionsFor(page));
}

void SignSheet::paintSign(QPainter& p, const Sign& sign, const QRectF& target, bool raster) const {
    const QRect pixels = target.toRect();
    switch (sign.kind) {
        case Sign::Kind::Empty:
        case Sign::Kind::Gap: break;
        case Sign::Kind::Painted:
        case Sign::Kind::NoSignal:
        case Sign::Kind::Placeholder: {
            // Braille drawn from the cells of the sign's place in the text.
            const bool braille = sign.kind == Sign::Kind::Painted && family_ == lettrix::kFamilyBraille;
            if (raster) {
                // Drawn once a size, then copied pixel for pixel.
                static thread_local std::map<std::tuple<int, int, int>, QImage> drawn;
                const int which =
                    braille ? 256 + (sign.braille.count << 12 | sign.braille.cells[0] << 6 | sign.braille.cells[1])
                    : sign.kind == Sign::Kind::Painted  ? static_cast<unsigned char>(sign.character)
                    : sign.kind == Sign::Kind::NoSignal ? -2
                                                        : -1;
                const auto key = std::make_tuple(family_, which, pixels.width());
                auto it = drawn.find(key);
                if (it == drawn.end()) {
                    if (drawn.size() > 512) drawn.clear();
                    const int side = pixels.width();
                    it = drawn
                             .emplace(key, Checked(braille ? signs::DrawBrailleSign(sign.braille, side)
                                                   : sign.kind == Sign::Kind::Painted
                                                       ? signs::DrawSign(family_, sign.character, side, false)
                                                   : sign.kind == Sign::Kind::NoSignal
                                                       ? signs::DrawNoSignal(family_, sign.character, side, false)
                                                       : signs::DrawPlaceholder(side)))
                             .first;
                }
                p.drawImage(pixels.topLeft(), it->second);
            } else {
                p.save();
                p.translate(target.topLeft());
                p.scale(target.width() / signs::kPictureSize, target.height() / signs::kPictureSize);
                if (braille)
                    signs::PaintBrailleSign(p, sign.braille);
                else if (sign.kind == Sign::Kind::Painted)
                    signs::PaintSign(p, family_, sign.character, false);
                else if (sign.kind == Sign::Kind::NoSignal)
                    signs::PaintNoSignal(p, family_, sign.character, false);
                else
                    signs::PaintPlaceholder(p);
                p.restore();
            }
            break;
        }
        case Sign::Kind::Bitmap: {
            // The picture as large as the square takes it, its sides in their
            // own proportion, in the middle.
            const QSizeF size = QSizeF(sign.bitmap.size()).scaled(target.size(), Qt::KeepAspectRatio);
            QRectF fitted(QPointF(), size);
            fitted.moveCenter(target.center());
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            if (raster) {
                const QRect whole = fitted.toRect();
                p.drawImage(whole.topLeft(),
                            Checked(sign.bitmap.scaled(whole.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
            } else {
                p.drawImage(fitted, sign.enlarged);
            }
            p.restore();
            break;
        }
    }
}

void SignSheet::paintPage(QPainter& p, const lettrix::SheetPage& page, const lettrix::SheetLayout& layout, int index,
                          double dpi, bool raster) const {
    const lettrix::SheetOptions options = optionsFor(page);
    const double side = Pixels(options.sign, dpi);
    auto signRect = [&](const lettrix::SheetPlace& at) {
        return QRectF(std::round(Pixels(at.x, dpi)), std::round(Pixels(at.y, dpi)), std::round(side), std::round(side));
    };
    const QColor grey(0xB0, 0xB0, 0xB0);
    const QPen frame(grey, std::max(1.0, Pixels(0.2, dpi)));
    const double lineWidth = Pixels(page.width - 2 * lettrix::kSheetMargin, dpi);
    // A line of text over the width of the page, cut with "…" when longer.
    auto drawLine = [&](double x, double y, double height, const QFont& font, const QString& text,
                        Qt::Alignment align = Qt::AlignLeft) {
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(Pixels(x, dpi), Pixels(y, dpi), lineWidth, Pixels(height, dpi)), align | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(text, Qt::ElideRight, lineWidth));
    };
    auto drawLabel = [&](const QRectF& sign, const QString& text) {
        p.setPen(Qt::black);
        p.drawText(QRectF(sign.left() - Pixels(1, dpi), sign.bottom(), sign.width() + Pixels(2, dpi),
                          Pixels(lettrix::kSheetLabelHeight, dpi)),
                   Qt::AlignHCenter | Qt::AlignVCenter, text);
    };
    // The box the pupil writes the character in.
    auto drawAnswerBox = [&](const QRectF& sign) {
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(sign.left(), sign.bottom() + Pixels(1, dpi), sign.width(),
                          Pixels(lettrix::kSheetAnswerHeight - 2, dpi)));
    };
    enum class Below { Nothing, Label, Answer };
    auto drawSigns = [&](const std::vector<lettrix::SheetPlace>& places, const std::vector<Sign>& signs, Below below,
                         auto character) {
        p.setFont(SheetFont(kLabelFont, dpi, false));
        // The places go page by page: only this page's are looked at.
        const auto first = std::partition_point(places.begin(), places.end(),
                                                [&](const lettrix::SheetPlace& at) { return at.page < index; });
        for (auto i = static_cast<std::size_t>(first - places.begin()); i < places.size(); ++i) {
            if (places[i].page != index) break;
            if (!places[i].shown) continue;
            const Sign::Kind kind = signs[i].kind;
            if (kind == Sign::Kind::Gap) continue;  // a word ends
            const QRectF r = signRect(places[i]);
            paintSign(p, signs[i], r, raster);
            p.setPen(frame);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            if (below == Below::Label) drawLabel(r, LabelOf(character(i)));
            if (below == Below::Answer && kind != Sign::Kind::Empty) drawAnswerBox(r);
        }
    };
    const auto textCharacter = [&](std::size_t i) { return text_[i]; };
    if (options.title && layout.title.page == index) {
        const QStringList lines = titleLines(page);
        for (qsizetype i = 0; i < lines.size(); ++i)
            drawLine(layout.title.x, layout.title.y + static_cast<double>(i) * lettrix::kSheetTitleLineHeight,
                     lettrix::kSheetTitleLineHeight, SheetFont(kTitleFont, dpi, true), lines[i]);
    }
    if (options.nameLine && layout.nameLine.page == index) {
        // "Name:" with a long line to write on, "Datum:" with a shorter one.
        const QFont font = SheetFont(kSmallFont + 0.5, dpi, false);
        const QFontMetricsF metrics(font);
        const double y = Pixels(layout.nameLine.y + lettrix::kSheetNameLineHeight - 3.0, dpi);
        const double left = Pixels(layout.nameLine.x, dpi);
        const double right = left + lineWidth;
        const QString name = QStringLiteral("Name:");
        const QString date = QStringLiteral("Datum:");
        const double dateStart = right - Pixels(45, dpi);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(left, y), name);
        p.drawText(QPointF(dateStart, y), date);
        p.setPen(QPen(Qt::black, std::max(1.0, Pixels(0.25, dpi))));
        const double gap = Pixels(2, dpi);
        p.drawLine(QPointF(left + metrics.horizontalAdvance(name) + gap, y), QPointF(dateStart - Pixels(6, dpi), y));
        p.drawLine(QPointF(dateStart + metrics.horizontalAdvance(date) + gap, y), QPointF(right, y));
    }
    drawSigns(layout.signs, signs_, options.exercise ? Below::Answer : (options.labels ? Below::Label : Below::Nothing),
              textCharacter);
    for (const lettrix::SheetPlace& heading : layout.keyHeadings)
        if (heading.page == index)
            drawLine(heading.x, heading.y, lettrix::kSheetHeadingHeight - 1, SheetFont(kHeadingFont, dpi, true),
                     QStringLiteral("Schl\u00FCssel: ") + ToQString(lettrix::FamilyTitle(family_)));
    drawSigns(layout.key, key_, Below::Label, [&](std::size_t i) { return key_[i].character; });
    for (const lettrix::SheetPlace& heading : layout.solutionHeadings)
        if (heading.page == index)
            drawLine(heading.x, heading.y, lettrix::kSheetHeadingHeight - 1, SheetFont(kHeadingFont, dpi, true),
                     QStringLiteral("L\u00F6sung: ") + documentTitle());
    drawSigns(layout.solution, signs_, Below::Label, textCharacter);
    drawLine(lettrix::kSheetMargin, layout.footerY, lettrix::kSheetFooterHeight - 1, SheetFont(kSmallFont, dpi, false),
             QStringLiteral("Seite %1 von %2").arg(index + 1).arg(layout.pages), Qt::AlignHCenter);
}

bool SignSheet::paint(QPagedPaintDevice& device) const {
    const QPageLayout pageLayout = device.pageLayout();
    const QRectF full = pageLayout.fullRect(QPageLayout::Millimeter);
    const lettrix::SheetPage page{full.width(), full.height()};
    const lettrix::SheetLayout sheet = layout(page);
    const double dpi = device.logicalDpiX();
    QPainter p;
    if (!p.begin(&device)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A user's own picture goes into a PDF as it is (Flate), not as JPEG.
    p.setRenderHint(QPainter::LosslessImageRendering);
    // The painter starts at the printable area; the layout counts from the
    // paper's corner.
    const QPointF origin = pageLayout.paintRectPixels(static_cast<int>(dpi)).topLeft();
    for (int index = 0; index < sheet.pages; ++index) {
        if (index > 0) device.newPage();
        p.save();
        p.translate(-origin);
        paintPage(p, page, sheet, index, dpi, false);
        p.restore();
    }
    return p.end();
}

QImage SignSheet::pageImage(const lettrix::SheetPage& page, int index, int dpi) const {
    QImage image;
    drawPage(image, page, layout(page), index, dpi);
    return image;
}

void SignSheet::drawPage(QImage& canvas, const lettrix::SheetPage& page, const lettrix::SheetLayout& layout, int index,
                         int dpi) const {
    const QSize size(static_cast<int>(std::lround(Pixels(page.width, dpi))),
                     static_cast<int>(std::lround(Pixels(page.height, dpi))));
    // The canvas of the page before is used again: no fresh memory to map
    // and clear for every page.
    if (canvas.size() != size || canvas.format() != QImage::Format_RGB32)
        canvas = Checked(QImage(size, QImage::Format_RGB32));
    canvas.fill(Qt::white);
    canvas.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    canvas.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    QPainter p;
    if (!p.begin(&canvas)) throw std::bad_alloc();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, page, layout, index, dpi, true);
    if (!p.end()) throw std::bad_alloc();
}

QPageLayout SheetPageLayout(const lettrix::SheetPage& page) {
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QStringList SheetFileNames(const QString& path, int pages) {
    QStringList names{path};
    const QString suffix = QFileInfo(path).suffix();
    const QString stem = path.left(path.size() - suffix.size() - (suffix.isEmpty() ? 0 : 1));
    for (int page = 2; page <= pages; ++page) names << QStringLiteral("%1-%2.%3").arg(stem).arg(page).arg(suffix);
    return names;
}

namespace {

// Qt 6.4's SVG generator writes the document title as it is, while later
// versions may escape it; asked once, so that the title is escaped exactly
// once either way.
bool SvgGeneratorEscapesTitle() {
    static const bool escapes = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setTitle(QStringLiteral("&"));
        svg.setSize(QSize(1, 1));
        QPainter p;
        if (p.begin(&svg)) p.end();
        return buffer.data().contains("<title>&amp;</title>");
    }();
    return escapes;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
// Room for the fonts, the painters and the files' buffers besides the pages'
// images. Font configuration and Qt's PDF writer do not survive memory
// running out while they work, so the room is asked for before they start.
constexpr std::size_t kWorkingRoom = 64 * kMiB;
// What a thread of its own takes besides its page: its stack and the memory
// arena of the C library.
constexpr std::size_t kThreadRoom = 72 * kMiB;

Error CannotWrite(const QString& path, const lettrix::FileWriter& file) {
    return Error(CannotWriteMessage(path, file.error()));
}

}  // namespace

QString SignSheet::documentTitle() const {
    return settings_.options.title ? QString(settings_.title).replace(u'\n', u' ')
                                   : ToQString(lettrix::FamilyTitle(family_));
}

QByteArray SheetPageMark(const QString& path, int page) {
    return QFile::encodeName(QFileInfo(path).fileName()).toPercentEncoding(" ") + ", Seite " + QByteArray::number(page);
}

namespace {

QByteArray SvgDescription(const QByteArray& pageMark) { return kSvgPageMark + QByteArray(": ") + pageMark; }

}  // namespace

bool IsOwnSheetPage(const std::string& path, bool png, const QByteArray& pageMark) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The mark stands before the pixels, or after the title of an SVG:
        // the beginning is enough.
        head.resize(png ? 4096 : 65536);
        qsizetype got = 0;
        while (got < head.size()) {
            const ssize_t n = ::read(fd, head.data() + got, static_cast<std::size_t>(head.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        head.truncate(got);
    }
    ::close(fd);
    if (png) return HasPageMark(head, pageMark);
    return head.startsWith("<?xml") && head.contains("<desc>" + SvgDescription(pageMark) + "</desc>");
}

QStringList SignSheet::write(const QString& path, const lettrix::SheetPage& page, QString* notice) const {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        throw Error(QStringLiteral("Unbekanntes Format: ") + path +
                    QStringLiteral(" (m\u00F6gliche Endungen: .pdf, .png, .svg)"));
    if (!lettrix::AddressSpaceFree(kWorkingRoom)) throw std::bad_alloc();
    if (suffix == QLatin1String("pdf")) {
        lettrix::FileWriter file(FileSystemName(path));
        SafeFileDevice device(file);
        if (!device.open(QIODevice::WriteOnly)) throw CannotWrite(path, file);
        bool painted = false;
        {
            QPdfWriter writer(&device);
            writer.setResolution(1200);
            writer.setCreator(QStringLiteral("Lettrix"));
            writer.setTitle(documentTitle());
            writer.setPageLayout(SheetPageLayout(page));
            painted = paint(writer);
        }
        device.close();
        if (file.failed()) throw CannotWrite(path, file);
        if (!painted) throw std::bad_alloc();
        if (!file.Commit()) throw CannotWrite(path, file);
        return {path};
    }
    const lettrix::SheetLayout sheet = layout(page);
    QStringList names = SheetFileNames(path, sheet.pages);
    // Every page goes to a temporary file, made when the page is written;
    // the pages take their names only when all are written, so that a sheet
    // appears whole or not at all.
    std::vector<lettrix::FileWriter> files;
    auto newFiles = [&] {
        files.clear();
        for (const QString& name : names) files.emplace_back(FileSystemName(name));
    };
    auto commitAll = [&] {
        if (const lettrix::FileWriter* failed = lettrix::CommitTogether(files))
            throw CannotWrite(names[static_cast<qsizetype>(failed - files.data())], *failed);
        // The pages of an older, longer set that follow the new last page
        // go: they are no part of this sheet. Only files that say they are
        // page k of a set of this first file's name, and only while they
        // follow one another; anything else by such a name stays (another
        // program's file, a sheet of its own, a page of another set or one
        // without that mark), and the set may go on beyond it.
        const bool png = suffix == QLatin1String("png");
        for (int page = sheet.pages + 1;; ++page) {
            const QString shown = SheetFileNames(path, page).back();
            const std::string name = FileSystemName(shown);
            struct stat st {};
            if (::lstat(name.c_str(), &st) != 0) break;
            if (!IsOwnSheetPage(name, png, SheetPageMark(path, page))) {
                if (notice != nullptr) *notice = ToQString(lettrix::messages::kOlderPagesMayRemain).arg(shown);
                break;
            }
            if (::unlink(name.c_str()) != 0) {
                const int error = errno;
                if (notice != nullptr)
                    *notice = ToQString(lettrix::messages::kOlderPageNotRemoved)
                                  .arg(shown, ToQString(lettrix::FileErrorReason(error)));
                break;
            }
        }
        return names;
    };
    auto checkPage = [&](int i, bool written) {
        const lettrix::FileWriter& file = files[static_cast<std::size_t>(i)];
        if (written) return;
        if (file.error() == ENOMEM) throw std::bad_alloc();
        throw CannotWrite(names[i], file);
    };
    newFiles();
    std::vector<QByteArray> marks;
    marks.reserve(static_cast<std::size_t>(sheet.pages));
    for (int i = 0; i < sheet.pages; ++i) marks.push_back(SheetPageMark(path, i + 1));
    if (suffix == QLatin1String("png")) {
        auto writePage = [&](int i, QImage& canvas) {
            drawPage(canvas, page, sheet, i, kSheetRasterDpi);
            return WriteFastPng(canvas, files[static_cast<std::size_t>(i)], kSheetRasterDpi,
                                marks[static_cast<std::size_t>(i)]);
        };
        // The pages are drawn and compressed side by side, the compression
        // being most of the time; when memory or threads run short, one
        // after the other, in the memory of one page.
        const std::size_t pageBytes = static_cast<std::size_t>(std::lround(Pixels(page.width, kSheetRasterDpi))) *
                                      static_cast<std::size_t>(std::lround(Pixels(page.height, kSheetRasterDpi))) * 4;
        if (!lettrix::AddressSpaceFree(kWorkingRoom + pageBytes)) throw std::bad_alloc();
        // A few threads at most, each drawing and compressing one page after
        // another: the memory of a few pages, however many the sheet has.
        const int helpers =
            std::min(sheet.pages - 1, static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) - 1);
        // False when memory or threads ran short on the way.
        auto writeSideBySide = [&] {
            std::atomic<int> next{0};
            std::atomic<bool> shortOfMemory{false};
            std::vector<char> written(static_cast<std::size_t>(sheet.pages), 0);
            auto work = [&] {
                QImage canvas;
                for (int i = next++; i < sheet.pages; i = next++) {
                    try {
                        written[static_cast<std::size_t>(i)] = writePage(i, canvas) ? 1 : 0;
                    } catch (const std::bad_alloc&) {
                        shortOfMemory = true;
                    }
                    if (files[static_cast<std::size_t>(i)].error() == ENOMEM) shortOfMemory = true;
                }
            };
            try {
                std::vector<std::future<void>> pending;
                pending.reserve(static_cast<std::size_t>(helpers));
                for (int h = 0; h < helpers; ++h) pending.push_back(std::async(std::launch::async, work));
                work();
                for (std::future<void>& f : pending) f.get();
            } catch (const std::system_error&) {
                return false;  // no thread to be had
            }
            if (shortOfMemory) return false;
            for (int i = 0; i < sheet.pages; ++i) checkPage(i, written[static_cast<std::size_t>(i)] != 0);
            return true;
        };
        const bool sideBySide =
            helpers > 0 &&
            lettrix::AddressSpaceFree(kWorkingRoom + static_cast<std::size_t>(helpers + 1) * (pageBytes + kThreadRoom));
        if (!sideBySide || !writeSideBySide()) {
            if (sideBySide) newFiles();  // fresh files after the attempt
            QImage canvas;
            for (int i = 0; i < sheet.pages; ++i) checkPage(i, writePage(i, canvas));
        }
        return commitAll();
    }
    // At 254 dpi a millimetre is ten pixels: the page's size in whole
    // pixels is exactly the paper's size in millimetres.
    const double dpi = 254;
    const bool escaped = SvgGeneratorEscapesTitle();
    for (int i = 0; i < sheet.pages; ++i) {
        SafeFileDevice device(files[static_cast<std::size_t>(i)]);
        if (!device.open(QIODevice::WriteOnly)) checkPage(i, false);
        bool painted = false;
        {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setTitle(escaped ? documentTitle() : documentTitle().toHtmlEscaped());
            svg.setDescription(QString::fromLatin1(SvgDescription(marks[static_cast<std::size_t>(i)])));
            const QSize size(static_cast<int>(std::lround(Pixels(page.width, dpi))),
                             static_cast<int>(std::lround(Pixels(page.height, dpi))));
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setResolution(static_cast<int>(dpi));
            QPainter p;
            if (p.begin(&svg)) {
                p.setRenderHint(QPainter::Antialiasing);
                paintPage(p, page, sheet, i, dpi, false);
                painted = p.end();
            }
        }
        device.close();
        checkPage(i, !files[static_cast<std::size_t>(i)].failed());
        if (!painted) throw std::bad_alloc();
    }
    return commitAll();
}

}  // namespace platform

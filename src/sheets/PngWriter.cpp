// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// The marks of the program's pages, tEXt chunks: the program, and the
// page's place in its set (keyword of its own, the text given).
constexpr char kSoftwareKeyword[] = "Software";
constexpr char kSoftwareText[] = "Lettrix";
constexpr char kPageKeyword[] = "Lettrix-Bogen";

// libpng's failures end in a jump back to WriteRows, without a word on
// standard error: the caller tells the user why.
[[noreturn]] void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

void WriteToFile(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<lettrix::FileWriter*>(png_get_io_ptr(png));
    if (!file->Write(data, size)) png_error(png, "write");
}

void FlushNothing(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor may live
// between setjmp and the calls that can fail, so the rows are written here.
bool WriteRows(png_structp png, png_infop info, const QImage& image, int dpi, const QByteArray& pageMark) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_text marks[2]{};
    marks[0].compression = PNG_TEXT_COMPRESSION_NONE;
    marks[0].key = const_cast<png_charp>(kSoftwareKeyword);
    marks[0].text = const_cast<png_charp>(kSoftwareText);
    marks[0].text_length = sizeof kSoftwareText - 1;
    marks[1].compression = PNG_TEXT_COMPRESSION_NONE;
    marks[1].key = const_cast<png_charp>(kPageKeyword);
    marks[1].text = const_cast<png_charp>(pageMark.constData());
    marks[1].text_length = static_cast<std::size_t>(pageMark.size());
    png_set_text(png, info, marks, 2);
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (image.format() == QImage::Format_RGB32) {
        // 0xffRRGGBB in memory as B, G, R, X on this little-endian machine.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

std::uint32_t BigEndian32(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

bool HasPageMark(const QByteArray& head, const QByteArray& pageMark) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!head.startsWith(signature)) return false;
    const QByteArray mark = QByteArray(kPageKeyword) + '\0' + pageMark;
    // The chunks one by one: length, type, data, CRC; the mark stands before
    // the first image data.
    qsizetype at = signature.size();
    while (at + 8 <= head.size()) {
        const std::uint32_t length = BigEndian32(head, at);
        const QByteArray type = head.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND" || length > static_cast<std::uint32_t>(head.size())) return false;
        const qsizetype data = at + 8;
        if (data + static_cast<qsizetype>(length) > head.size()) return false;
        if (type == "tEXt" && head.mid(data, length) == mark) return true;
        at = data + static_cast<qsizetype>(length) + 4;
    }
    return false;
}

bool WriteFastPng(const QImage& source, lettrix::FileWriter& file, int dpi, const QByteArray& pageMark) {
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGB32 rows are handed to libpng as B, G, R, X");
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_RGB888
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    if (!file.Open()) return false;
    png_structp png =
        image.isNull() ? nullptr : png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok) {
        png_set_write_fn(png, &file, WriteToFile, FlushNothing);
        ok = WriteRows(png, info, image, dpi, pageMark);
    }
    png_destroy_write_struct(&png, &info);
    // Not the file: libpng or the image ran out of memory.
    if (!ok && !file.failed()) file.Fail(ENOMEM);
    return ok;
}

}  // namespace platform

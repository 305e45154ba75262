// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureCell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "core/file_writer.h"
#include "core/graphic/picture_names.h"
#include "core/messages.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/PictureSource.h"

namespace platform {
namespace {

// Bounds for a picture file. A cell is 59 x 59 pixels; anything far beyond a
// few thousand pixels a side is no picture for it.
constexpr std::int64_t kMaxSide = 4096;
constexpr std::int64_t kMaxPixels = 4096 * 1024;
// The largest uncompressed file within those bounds (four bytes a pixel),
// with room for headers and a colour table.
constexpr std::int64_t kMaxFileSize = kMaxPixels * 4 + 64 * 1024;
// What the decoder may allocate, in megabytes.
constexpr int kDecoderAllocationLimitMb = 32;

constexpr std::int64_t kFileHeaderSize = 14;

// "„NAME“": the built name, quoted as the messages of files written quote
// theirs, so that a space shows; a name character that would not show (a
// Morse CR, ...) is written visibly.
QString Quoted(lettrix::TextView builtName) {
    return QStringLiteral("\u201E%1\u201C").arg(ToQString(lettrix::VisibleText(builtName)));
}

// Why the picture file cannot be opened, in the words of the messages of
// files written.
QString OpenReason(lettrix::TextView builtName, const QString& folder, const QString& path) {
    if (!lettrix::IsValidPictureFileName(builtName)) return QStringLiteral("kein g\u00FCltiger Dateiname");
    struct stat st {};
    if (!folder.isEmpty()) {
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
            const int error = errno;
            if (error == ENOENT) return QStringLiteral("den Ordner \u201E%1\u201C gibt es nicht").arg(folder);
            return QStringLiteral("Ordner \u201E%1\u201C: %2").arg(folder, ToQString(lettrix::FileErrorReason(error)));
        }
        if (!S_ISDIR(st.st_mode)) return QStringLiteral("\u201E%1\u201C ist kein Ordner").arg(folder);
    }
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return ToQString(lettrix::FileErrorReason(errno));
    if (S_ISDIR(st.st_mode)) return ToQString(lettrix::FileErrorReason(EISDIR));
    if (!S_ISREG(st.st_mode)) return QStringLiteral("keine gew\u00F6hnliche Datei");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ToQString(lettrix::FileErrorReason(errno));
    ::close(fd);
    return ToQString(lettrix::FileErrorReason(EIO));
}

// When no folder held the pictures at start, the message adds where they
// were looked for.
Error CannotOpen(lettrix::TextView builtName, const QString& folder = {}, const QString& path = {}) {
    QString message = QStringLiteral("Datei ") + Quoted(builtName) +
                      QStringLiteral(" kann nicht ge\u00F6"
                                     "ffnet werden: ") +
                      OpenReason(builtName, folder, path);
    const QStringList& searched = CurrentPictureSource().searched;
    if (!searched.isEmpty()) message += QStringLiteral(" (gesucht in: ") + searched.join(QStringLiteral(", ")) + u')';
    return Error(message);
}

Error InvalidBitmap() {
    return Error(QStringLiteral("Bitmap ist ung\u00FC"
                                "ltig"));
}

// The same for a file: "Bitmap ist ungültig: „NAME“" and why, when known.
Error InvalidBitmap(lettrix::TextView builtName, const QString& why = {}) {
    return Error(InvalidBitmap().message() + QStringLiteral(": ") + Quoted(builtName) +
                 (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
}

std::uint32_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | U16(b, at + 2) << 16; }

std::int32_t I32(const QByteArray& b, qsizetype at) { return static_cast<std::int32_t>(U32(b, at)); }

// Whether the bytes make a bitmap the decoder may be given: the magic, a known
// header, sane dimensions, depth and compression, and pixel data and colour
// table inside the file.
bool SoundBitmapHeader(const QByteArray& bytes) {
    const std::int64_t fileSize = bytes.size();
    if (fileSize < kFileHeaderSize + 12) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::int64_t pixelOffset = U32(bytes, 10);
    const std::int64_t infoSize = U32(bytes, 14);
    const bool core = infoSize == 12;
    if (!(core || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
          infoSize == 124))
        return false;
    if (kFileHeaderSize + infoSize > fileSize) return false;

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::int64_t coloursUsed = 0;
    if (core) {
        width = U16(bytes, 18);
        height = U16(bytes, 20);
        planes = U16(bytes, 22);
        bits = U16(bytes, 24);
    } else {
        width = I32(bytes, 18);
        height = I32(bytes, 22);
        planes = U16(bytes, 26);
        bits = U16(bytes, 28);
        compression = U32(bytes, 30);
        coloursUsed = U32(bytes, 46);
    }
    const std::int64_t rows = std::llabs(height);
    if (width < 1 || width > kMaxSide || rows < 1 || rows > kMaxSide) return false;
    if (width * rows > kMaxPixels) return false;
    if (planes != 1) return false;
    if (!(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) return false;
    if (core && (bits == 16 || bits == 32)) return false;

    enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };
    const bool runLength = compression == kRle8 || compression == kRle4;
    switch (compression) {
        case kRgb: break;
        case kRle8:
            if (bits != 8 || height < 0) return false;
            break;
        case kRle4:
            if (bits != 4 || height < 0) return false;
            break;
        case kBitFields:
            if (bits != 16 && bits != 32) return false;
            break;
        default: return false;  // embedded JPEG or PNG and the rest
    }

    // Colour table, or the three colour masks of a plain 40-byte header.
    std::int64_t tableSize = 0;
    if (bits <= 8) {
        const std::int64_t maxColours = std::int64_t{1} << bits;
        if (coloursUsed > maxColours) return false;
        tableSize = (coloursUsed == 0 ? maxColours : coloursUsed) * (core ? 3 : 4);
    } else {
        if (coloursUsed > 256) return false;
        if (compression == kBitFields && infoSize == 40) tableSize = 12;
    }
    if (kFileHeaderSize + infoSize + tableSize > fileSize) return false;

    if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset >= fileSize) return false;
    if (!runLength) {
        const std::int64_t stride = (width * bits + 31) / 32 * 4;
        if (pixelOffset + stride * rows > fileSize) return false;
    }
    return true;
}

QString PicturePath(lettrix::TextView builtName) {
    const QString name = QString::fromStdString(lettrix::PictureFilePath(builtName));
    const QString& folder = CurrentPictureSource().folder;
    return folder.isEmpty() ? name : folder + u'/' + name;
}

}  // namespace

bool PictureFileExists(lettrix::TextView builtName) {
    struct stat st {};
    return lettrix::IsValidPictureFileName(builtName) &&
           ::stat(QFile::encodeName(PicturePath(builtName)).constData(), &st) == 0;
}

QImage LoadBitmapFile(lettrix::TextView builtName) {
    if (!lettrix::IsValidPictureFileName(builtName)) throw CannotOpen(builtName);
    const QString& folder = CurrentPictureSource().folder;
    const QString path = PicturePath(builtName);
    // Only a regular file: a folder, a pipe or a device by that name cannot be
    // opened as a picture (and a pipe would block).
    const QFileInfo info(path);
    if (!info.isFile()) throw CannotOpen(builtName, folder, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw CannotOpen(builtName, folder, path);
    const qint64 size = file.size();
    if (size == 0) throw InvalidBitmap(builtName, QStringLiteral("leer"));
    if (size > kMaxFileSize) throw InvalidBitmap(builtName, QStringLiteral("zu gro\u00DF"));
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size) throw InvalidBitmap(builtName, QStringLiteral("nicht ganz lesbar"));
    try {
        return DecodeBitmap(bytes);
    } catch (const Error&) {
        throw InvalidBitmap(builtName);
    }
}

QImage DecodeBitmap(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileSize || !SoundBitmapHeader(bytes)) throw InvalidBitmap();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(kDecoderAllocationLimitMb);
    QImage picture = reader.read();
    if (picture.isNull()) throw InvalidBitmap();
    return picture;
}

const QImage& PictureCache::load(lettrix::TextView builtName) {
    lettrix::Text key(builtName);
    if (auto found = pictures_.find(key); found != pictures_.end()) return found->second;
    QImage picture = LoadBitmapFile(builtName);
    return pictures_.emplace(std::move(key), std::move(picture)).first->second;
}

// Until its owner names it by what it shows, a cell is empty to a screen
// reader too.
PictureCell::PictureCell(QWidget* parent) : QWidget(parent) {
    setAccessibleName(ToQString(lettrix::messages::kSpokenEmptyCell));
}

void PictureCell::loadFromFile(lettrix::TextView builtName) { setPicture(builtName, LoadBitmapFile(builtName)); }

void PictureCell::loadFromFile(lettrix::TextView builtName, PictureCache& cache) {
    setPicture(builtName, cache.load(builtName));
}

void PictureCell::setPicture(lettrix::TextView builtName, const QImage& picture) {
    picture_ = picture;
    pictureName_.assign(builtName);
    update();
}

void PictureCell::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Lettrix's picture set: every 59 x 59 BMP the four families of the
// graphic code window can ask for after cleaning or the ENIGMA preparation,
// the placeholder flag0.bmp, and one contact sheet PNG per family.
//
//   lettrix_picture_generator OUTPUT_FOLDER
//
// Needs no display: it runs on Qt's offscreen platform. Every file is
// written whole or not at all (core/file_writer.h).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/signal_tables.h"
#include "signs/SignPainter.h"

namespace {

namespace sig = lettrix::signal_codes;

struct Picture {
    lettrix::Text name;  // as the program builds it (Windows-1252)
    char character = 0;  // 0 for the placeholder
    QImage image;
};

QString DiskName(const lettrix::Text& name) { return QString::fromUtf8(lettrix::PictureFilePath(name)); }

constexpr const char* kUsage = "usage: lettrix_picture_generator OUTPUT_FOLDER\n"
                               "Draws every picture of the graphic code window as a 24-bit 59 x 59 BMP,\n"
                               "and one contact sheet PNG per family, into OUTPUT_FOLDER (made when\n"
                               "missing). A folder whose name starts with '-' is given as ./-NAME.\n";

// The bit depth from a BMP header, -1 when the bytes are no BMP.
int BmpBitCount(const QByteArray& head) {
    if (head.size() < 30 || head[0] != 'B' || head[1] != 'M') return -1;
    return static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
}

// The image encoded in `format`, written whole or not at all; false with
// the reason on standard error.
bool WriteImage(const QImage& image, const char* format, const QString& path, int bits = 0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format) ||
        (bits != 0 && BmpBitCount(bytes) != bits)) {
        std::fprintf(stderr, "cannot encode %s\n", path.toUtf8().constData());
        return false;
    }
    lettrix::FileWriter file(QFile::encodeName(path).toStdString());
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.toUtf8().constData(), std::strerror(file.error()));
        return false;
    }
    return true;
}

bool WriteBmp(const QDir& folder, const Picture& picture) {
    if (!lettrix::IsValidPictureFileName(picture.name)) {
        std::fprintf(stderr, "not a file name: %s\n",
                     lettrix::VisibleText(lettrix::PictureFilePath(picture.name)).c_str());
        return false;
    }
    const QString path = folder.filePath(DiskName(picture.name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage image = picture.image.convertToFormat(QImage::Format_RGB888);
    if (image.width() != signs::kPictureSize || image.height() != signs::kPictureSize) {
        std::fprintf(stderr, "not a 59 x 59 picture: %s\n", path.toUtf8().constData());
        return false;
    }
    return WriteImage(image, "BMP", path, 24);
}

QString KeyText(int family, char c) {
    switch (family) {
        case lettrix::kFamilyBraille: {
            QString key;
            const auto sign = sig::BrailleFor(c);
            if (!sign || sign->count == 0) return QStringLiteral("(leer)");
            for (int i = 0; i < sign->count; ++i) {
                if (i > 0) key += QLatin1Char(' ');
                for (int dot = 0; dot < 6; ++dot)
                    if (sign->cells[static_cast<std::size_t>(i)] & (1u << dot)) key += QChar('1' + dot);
            }
            return key;
        }
        case lettrix::kFamilyMorse: {
            const lettrix::TextView code = sig::MorseCode(c);
            return code.empty() ? QStringLiteral("(leer)")
                                : QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
        }
        default: return signs::CharacterLabel(c);
    }
}

bool WriteContactSheet(const QDir& folder, int family, const std::vector<Picture>& set) {
    const int scale = 2, tile = signs::kPictureSize * scale, pad = 12, caption = 30, columns = 9;
    const int rows = static_cast<int>((set.size() + columns - 1) / columns);
    const int header = 34;
    QImage sheet(pad + columns * (tile + pad), header + rows * (tile + caption + pad), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(18);
    title.setBold(true);
    p.setFont(title);
    const QString prefix = QString::fromLatin1(lettrix::PicturePrefix(family).data(),
                                               static_cast<qsizetype>(lettrix::PicturePrefix(family).size()));
    const lettrix::TextView familyTitle = lettrix::FamilyTitle(family);
    p.drawText(QRect(pad, 4, sheet.width(), header - 4), Qt::AlignVCenter,
               QStringLiteral("%1 (%2*.bmp)")
                   .arg(QString::fromLatin1(familyTitle.data(), static_cast<qsizetype>(familyTitle.size())), prefix));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const int x = pad + static_cast<int>(i % columns) * (tile + pad);
        const int y = header + static_cast<int>(i / columns) * (tile + caption + pad);
        p.drawImage(QRect(x, y, tile, tile), set[i].image);
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.drawRect(QRect(x - 1, y - 1, tile + 1, tile + 1));
        p.setPen(Qt::black);
        p.setFont(small);
        QString line1 = DiskName(set[i].name);
        line1.replace(QLatin1Char(' '), QChar(0x2423));
        p.drawText(QRect(x, y + tile + 1, tile, 14), Qt::AlignHCenter, line1);
        if (set[i].character != 0)
            p.drawText(QRect(x, y + tile + 15, tile, 14), Qt::AlignHCenter, KeyText(family, set[i].character));
    }
    p.end();
    return WriteImage(sheet, "PNG", folder.filePath(QStringLiteral("contact-%1.png").arg(prefix)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "lettrix_picture_generator: cannot write the help: %s\n", std::strerror(errno));
            return 2;
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        if (argc == 2)
            std::fprintf(stderr, "lettrix_picture_generator: unknown option or empty folder: '%s'\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const Picture placeholder{lettrix::Text(lettrix::kPlaceholderPicture), 0, signs::DrawPlaceholder()};
    bool ok = WriteBmp(folder, placeholder);
    int written = ok ? 1 : 0;
    for (int family = lettrix::kFamilyFlags; family <= lettrix::kFamilyMorse; ++family) {
        std::vector<Picture> set;
        std::set<lettrix::Text> names;
        for (char c : sig::kSignalCharacters) {
            Picture picture{lettrix::PictureName(family, lettrix::Byte(c)), c, signs::DrawSign(family, c)};
            if (!names.insert(picture.name).second) {
                std::fprintf(stderr, "two pictures named %s\n", DiskName(picture.name).toUtf8().constData());
                ok = false;
            }
            if (WriteBmp(folder, picture))
                ++written;
            else
                ok = false;
            set.push_back(std::move(picture));
        }
        set.push_back(placeholder);
        ok = WriteContactSheet(folder, family, set) && ok;
    }
    std::printf("%d pictures in %s\n", written, folder.absolutePath().toUtf8().constData());
    return ok ? 0 : 1;
}

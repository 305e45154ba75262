// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Lettrix's picture set: every 59 x 59 BMP the four families of the
// graphic code window can ask for after cleaning or the ENIGMA preparation,
// the placeholder flag0.bmp, and one contact sheet PNG per family.
//
//   lettrix_picture_generator OUTPUT_FOLDER
//
// Needs no display: it runs on Qt's offscreen platform.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

// Reads back the bit depth from the BMP header.
int BmpBitCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30 || head[0] != 'B' || head[1] != 'M') return -1;
    return static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
}

bool WriteBmp(const QDir& folder, const Picture& picture) {
    if (!lettrix::IsValidPictureFileName(picture.name)) {
        std::fprintf(stderr, "not a file name: %s\n", lettrix::PictureFilePath(picture.name).c_str());
        return false;
    }
    const QString path = folder.filePath(DiskName(picture.name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage image = picture.image.convertToFormat(QImage::Format_RGB888);
    if (image.width() != signs::kPictureSize || image.height() != signs::kPictureSize || !image.save(path, "BMP") ||
        BmpBitCount(path) != 24) {
        std::fprintf(stderr, "cannot write a 24-bit 59 x 59 BMP: %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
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
    const QString path = folder.filePath(QStringLiteral("contact-%1.png").arg(prefix));
    if (!sheet.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lettrix_picture_generator OUTPUT_FOLDER\n");
        return 2;
    }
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

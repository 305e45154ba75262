// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Lettrix's picture set: every 59 x 59 BMP the four families of the
// graphic code window can ask for after cleaning or the ENIGMA preparation,
// the placeholder flag0.bmp, and one contact sheet PNG per family.
//
//   lettrix_picture_generator OUTPUT_FOLDER
//
// Needs no display: it runs on Qt's offscreen platform. The set is written
// whole or not at all (core/file_writer.h): every file goes to a temporary
// file first, and all take their names together at the end. The first
// failure ends the tool with one line naming the file and exit status 2;
// the folder then holds the old set as it was.
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "core/graphic/picture_names.h"
#include "core/graphic/signal_tables.h"
#include "core/temporary_files.h"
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

// One line on standard error, the exit status of a failure.
int Fail(const std::string& message) {
    std::fprintf(stderr, "lettrix_picture_generator: %s\n", message.c_str());
    return 2;
}

// Qt's own lines (its runtime folder, fonts) are no message of this tool.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

// The files of the set, written to temporary files one after the other and
// put in place together at the end: the set is whole or as it was. The
// first failure ends the tool with its reason.
class PictureSet {
public:
    // The image encoded in `format`, written to the temporary file of
    // `path`; an empty string when done, else the reason.
    std::string add(const QImage& image, const char* format, const QString& path, int bits = 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format) ||
            (bits != 0 && BmpBitCount(bytes) != bits))
            return "cannot encode " + Name(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) return "cannot create the folder of " + Name(path);
        lettrix::FileWriter& file = files_.emplace_back(QFile::encodeName(path).toStdString());
        paths_.push_back(path);
        // Closed at once: a set of many files holds no descriptor each.
        if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Finish())
            return CannotWrite(path, file.error());
        return {};
    }
    // Puts every file in place; an empty string when done, else the reason.
    std::string commit() {
        if (const lettrix::FileWriter* failed = lettrix::CommitTogether(files_))
            return CannotWrite(paths_[static_cast<std::size_t>(failed - files_.data())], failed->error());
        return {};
    }
    std::size_t size() const { return files_.size(); }

private:
    static std::string Name(const QString& path) { return path.toUtf8().toStdString(); }
    static std::string CannotWrite(const QString& path, int error) {
        return "cannot write " + Name(path) + ": " + std::strerror(error);
    }

    std::vector<lettrix::FileWriter> files_;
    std::vector<QString> paths_;
};

std::string AddBmp(PictureSet& files, const QDir& folder, const Picture& picture) {
    if (!lettrix::IsValidPictureFileName(picture.name))
        return "not a file name: " + lettrix::VisibleText(lettrix::PictureFilePath(picture.name));
    const QString path = folder.filePath(DiskName(picture.name));
    const QImage image = picture.image.convertToFormat(QImage::Format_RGB888);
    if (image.width() != signs::kPictureSize || image.height() != signs::kPictureSize)
        return "not a 59 x 59 picture: " + path.toUtf8().toStdString();
    return files.add(image, "BMP", path, 24);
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

std::string AddContactSheet(PictureSet& files, const QDir& folder, int family, const std::vector<Picture>& set) {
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
    return files.add(sheet, "PNG", folder.filePath(QStringLiteral("contact-%1.png").arg(prefix)));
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
    qInstallMessageHandler(QuietQt);
    // Stopped by a signal, the tool leaves no temporary file behind.
    lettrix::RemoveTemporariesOnSignals();
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    struct stat st {};
    if (::stat(argv[1], &st) == 0 && !S_ISDIR(st.st_mode))
        return Fail(std::string("cannot use ") + argv[1] + " as the output folder: it is no folder");
    if (!QDir().mkpath(folder.path()))
        return Fail(std::string("cannot create the output folder ") + argv[1] + ": " + std::strerror(errno));

    PictureSet files;
    const Picture placeholder{lettrix::Text(lettrix::kPlaceholderPicture), 0, signs::DrawPlaceholder()};
    if (std::string error = AddBmp(files, folder, placeholder); !error.empty()) return Fail(error);
    for (int family = lettrix::kFamilyFlags; family <= lettrix::kFamilyMorse; ++family) {
        std::vector<Picture> set;
        std::set<lettrix::Text> names;
        for (char c : sig::kSignalCharacters) {
            Picture picture{lettrix::PictureName(family, lettrix::Byte(c)), c, signs::DrawSign(family, c)};
            if (!names.insert(picture.name).second)
                return Fail("two pictures named " + lettrix::VisibleText(lettrix::PictureFilePath(picture.name)));
            if (std::string error = AddBmp(files, folder, picture); !error.empty()) return Fail(error);
            set.push_back(std::move(picture));
        }
        set.push_back(placeholder);
        if (std::string error = AddContactSheet(files, folder, family, set); !error.empty()) return Fail(error);
    }
    if (std::string error = files.commit(); !error.empty()) return Fail(error);
    std::printf("%zu files in %s\n", files.size(), folder.absolutePath().toUtf8().constData());
    return 0;
}

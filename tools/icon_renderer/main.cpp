// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon at the sizes of the hicolor icon theme:
//   lettrix_icon_renderer ICON.svg OUTDIR
// writes OUTDIR/<n>x<n>/apps/lettrix.png for n = 16 ... 256 and copies the
// scalable picture to OUTDIR/scalable/apps/lettrix.svg. The files are
// written whole or not at all and take their names together at the end
// (core/file_writer.h); the first failure ends the tool with one line
// naming the file and exit status 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "core/temporary_files.h"

namespace {

constexpr const char* kUsage = "usage: lettrix_icon_renderer ICON.svg OUTDIR\n"
                               "Draws the program icon as OUTDIR/<n>x<n>/apps/lettrix.png for n = 16 ...\n"
                               "256 and copies it to OUTDIR/scalable/apps/lettrix.svg. A folder whose\n"
                               "name starts with '-' is given as ./-NAME.\n";

// One line on standard error, the exit status of a failure.
int Fail(const std::string& message) {
    std::fprintf(stderr, "lettrix_icon_renderer: %s\n", message.c_str());
    return 2;
}

// Qt's own lines (its runtime folder, the SVG parser's complaints) are no
// message of this tool: it says in one line what failed.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

std::string Name(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The whole file, read with checked reads; false with errno set.
bool ReadWholeFile(const char* path, QByteArray& bytes) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "lettrix_icon_renderer: cannot write the help: %s\n", std::strerror(errno));
            return 2;
        }
        return 0;
    }
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-' || argv[2][0] == '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QByteArray scalableBytes;
    if (!ReadWholeFile(argv[1], scalableBytes))
        return Fail(std::string("cannot read ") + argv[1] + ": " + std::strerror(errno));
    struct stat st {};
    if (::stat(argv[2], &st) == 0 && !S_ISDIR(st.st_mode))
        return Fail(std::string("cannot use ") + argv[2] + " as the output folder: it is no folder");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    // Stopped by a signal, the tool leaves no temporary file behind.
    lettrix::RemoveTemporariesOnSignals();
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QSvgRenderer renderer(scalableBytes);
    if (!renderer.isValid()) return Fail(std::string("cannot read ") + argv[1] + ": not a valid SVG picture");

    std::vector<lettrix::FileWriter> files;
    std::vector<QString> paths;
    // Written to a temporary file and closed; the name comes at the end.
    auto add = [&](const QString& folder, const QString& name, const QByteArray& bytes) -> std::string {
        const QString path = folder + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder)) return "cannot create the folder of " + Name(path);
        lettrix::FileWriter& file = files.emplace_back(Name(path));
        paths.push_back(path);
        if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Finish())
            return "cannot write " + Name(path) + ": " + std::strerror(file.error());
        return {};
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return Fail("not enough memory for the " + std::to_string(size) + "-pixel icon");
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return Fail("cannot encode the " + std::to_string(size) + "-pixel icon");
        const std::string error =
            add(out.filePath(QStringLiteral("%1x%1/apps").arg(size)), QStringLiteral("lettrix.png"), png);
        if (!error.empty()) return Fail(error);
    }
    if (std::string error =
            add(out.filePath(QStringLiteral("scalable/apps")), QStringLiteral("lettrix.svg"), scalableBytes);
        !error.empty())
        return Fail(error);
    if (const lettrix::FileWriter* failed = lettrix::CommitTogether(files))
        return Fail("cannot write " + Name(paths[static_cast<std::size_t>(failed - files.data())]) + ": " +
                    std::strerror(failed->error()));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon at the sizes of the hicolor icon theme:
//   lettrix_icon_renderer ICON.svg OUTDIR
// writes OUTDIR/<n>x<n>/apps/lettrix.png for n = 16 ... 256 and copies the
// scalable picture to OUTDIR/scalable/apps/lettrix.svg, every file whole or
// not at all (core/file_writer.h).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/file_writer.h"

namespace {

constexpr const char* kUsage = "usage: lettrix_icon_renderer ICON.svg OUTDIR\n"
                               "Draws the program icon as OUTDIR/<n>x<n>/apps/lettrix.png for n = 16 ...\n"
                               "256 and copies it to OUTDIR/scalable/apps/lettrix.svg. A folder whose\n"
                               "name starts with '-' is given as ./-NAME.\n";

bool WriteFile(const QString& path, const QByteArray& bytes) {
    lettrix::FileWriter file(QFile::encodeName(path).toStdString());
    if (file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && file.Commit()) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), std::strerror(file.error()));
    return false;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QSvgRenderer renderer(svg);
    QFile source(svg);
    if (!renderer.isValid() || !source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray scalableBytes = source.readAll();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            std::fprintf(stderr, "cannot encode the %d-pixel icon\n", size);
            return 1;
        }
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
            return 1;
        }
        if (!WriteFile(folder + QStringLiteral("/lettrix.png"), png)) return 1;
    }
    const QString scalable = out.filePath(QStringLiteral("scalable/apps"));
    if (!QDir().mkpath(scalable)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(scalable));
        return 1;
    }
    return WriteFile(scalable + QStringLiteral("/lettrix.svg"), scalableBytes) ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon at the sizes of the hicolor icon theme:
//   lettrix_icon_renderer ICON.svg OUTDIR
// writes OUTDIR/<n>x<n>/apps/lettrix.png for n = 16 ... 256 and copies the
// scalable picture to OUTDIR/scalable/apps/lettrix.svg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTDIR\n", argv[0]);
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/lettrix.png"), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    const QString scalable = out.filePath(QStringLiteral("scalable/apps"));
    QFile::remove(scalable + QStringLiteral("/lettrix.svg"));
    if (!QDir().mkpath(scalable) || !QFile::copy(svg, scalable + QStringLiteral("/lettrix.svg"))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}

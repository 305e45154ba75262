// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource lives in a static library: it is registered on first use.
static void InitIconResource() { Q_INIT_RESOURCE(lettrix); }

namespace platform {

QIcon ProgramIcon() {
    InitIconResource();
    QSvgRenderer renderer(QStringLiteral(":/icons/lettrix.svg"));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace platform

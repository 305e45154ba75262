// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of large pages, quickly: libpng with the "up" filter on every row
// and fast compression. A sheet's page is mostly white and its rows repeat,
// which that filter catches at a fraction of the cost of the adaptive choice
// Qt's PNG writer makes (about 75 instead of 210 ms for an A4 page at 300 dpi,
// the files as small).
#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Writes an RGB32 or RGB888 image as an 8-bit RGB PNG with its resolution;
// false when the file cannot be written.
bool WriteFastPng(const QImage& image, const QString& path, int dpi);

}  // namespace platform

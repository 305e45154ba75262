// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of large pages, quickly: libpng with the "up" filter on every row
// and fast compression. A sheet's page is mostly white and its rows repeat,
// which that filter catches at a fraction of the cost of the adaptive choice
// Qt's PNG writer makes (about 75 instead of 210 ms for an A4 page at 300 dpi,
// the files as small).
#pragma once

#include <QByteArray>
#include <QImage>

#include "core/file_writer.h"

namespace platform {

// Writes an RGB32 or RGB888 image as an 8-bit RGB PNG with its resolution
// and the program's marks, text chunks before the image data: "Software":
// "Lettrix", and "Lettrix-Bogen": `pageMark` (the page's place in its set,
// SheetPageMark in SignSheet.h), into `file` (opened when it is not yet),
// neither finished nor committed.
// False when a write failed (file.error() tells why) or libpng gave up (no
// memory: file.error() is ENOMEM then). libpng's own messages stay unseen.
bool WriteFastPng(const QImage& image, lettrix::FileWriter& file, int dpi, const QByteArray& pageMark);

// Whether the first bytes of a file are a PNG whose "Lettrix-Bogen" chunk,
// before its image data, holds exactly `pageMark`.
bool HasPageMark(const QByteArray& head, const QByteArray& pageMark);

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Picture cells: controls that load a BMP file by name and draw it at its own
// size from their top-left corner, clipped, neither stretched nor centred.
#pragma once

#include <QImage>
#include <QWidget>
#include <unordered_map>

#include "core/text.h"

namespace platform {

// Reads and decodes the bitmap file a built picture name names (relative to
// the picture folder, PictureSource.h). Raises Error("Datei „<name>“ kann
// nicht geöffnet werden: <reason>") for a missing or unreadable file, a
// missing picture folder, or a name no file can carry (a control byte,
// * ? " < > | : or backslash), followed by " (gesucht in: <folders>)" when
// no folder held the pictures at start; raises Error("Bitmap ist ungültig:
// „<name>“") for a file that is no sound bitmap.
// The header is checked before anything is decoded, so a hostile file costs
// little time and memory.
QImage LoadBitmapFile(lettrix::TextView builtName);

// Whether the picture folder holds something by the built name (a name no
// file can carry holds nothing). What is there may still fail to load.
bool PictureFileExists(lettrix::TextView builtName);

// Decodes the bytes of a bitmap file; raises Error("Bitmap ist ungültig")
// for anything that is no sound bitmap.
QImage DecodeBitmap(const QByteArray& bytes);

// Decoded pictures by built name, kept for one pass over the cells: each
// distinct file is read and decoded at most once while the cache lives.
class PictureCache {
public:
    // The picture for a name, decoded on first use; raises as LoadBitmapFile.
    const QImage& load(lettrix::TextView builtName);

private:
    std::unordered_map<lettrix::Text, QImage> pictures_;
};

class PictureCell : public QWidget {
    Q_OBJECT
public:
    // The cell's accessible name is "leer" until its owner names it by
    // the character it shows: loading a picture leaves the name alone.
    explicit PictureCell(QWidget* parent);

    // Loads a picture by its built name; the cell's picture is replaced only
    // when the load succeeds. Raises as LoadBitmapFile.
    void loadFromFile(lettrix::TextView builtName);
    // The same, taking the decoded picture from a pass's cache.
    void loadFromFile(lettrix::TextView builtName, PictureCache& cache);

    // Shows a picture drawn rather than read, under the built name of the
    // file it stands in for.
    void showDrawn(lettrix::TextView builtName, const QImage& picture) { setPicture(builtName, picture); }

    const QImage& picture() const { return picture_; }
    // The built name of the picture shown; empty while the cell has none.
    const lettrix::Text& pictureName() const { return pictureName_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setPicture(lettrix::TextView builtName, const QImage& picture);

    QImage picture_;
    lettrix::Text pictureName_;
};

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of the signs of the four picture families from the code tables of
// the core. One drawing for every size: the picture generator draws the
// 59 x 59 BMPs with it, the sheets draw the same signs at print resolution.
#pragma once

#include <QImage>
#include <QString>

#include "core/graphic/signal_tables.h"

class QPainter;

namespace signs {

// The side of a picture in the grid, in pixels; the painter draws in a square
// of this many units.
inline constexpr int kPictureSize = 59;

// Paints the sign of a character (one of lettrix::signal_codes::
// kSignalCharacters; in Braille and Morse any of the code's table) in family
// 1 (flags), 2 (semaphore), 3 (Braille) or 4 (Morse), background included, into the square (0, 0, 59, 59) of the
// painter's coordinates; scale the painter to draw it at another size. The
// pictures of the grid carry the character in a small corner label; the
// sheets draw the sign alone.
void PaintSign(QPainter& p, int family, char c, bool cornerLabel = true);

// A Braille sign of one or two cells as the sheets draw it (in the middle,
// without a label): the cells a character takes in its place in a text.
void PaintBrailleSign(QPainter& p, const lettrix::signal_codes::BrailleSign& sign);
QImage DrawBrailleSign(const lettrix::signal_codes::BrailleSign& sign, int size);

// "kein Signal" on the family's ground: what a cell shows for a character
// the family has no sign for (the flags' space and marks among the pictures,
// any other character of an edited text), with the character in the corner
// label as PaintSign draws it.
void PaintNoSignal(QPainter& p, int family, char c, bool cornerLabel = true);

// The placeholder: a neutral, empty frame.
void PaintPlaceholder(QPainter& p);

// The sign as a picture of size x size pixels (RGB32).
QImage DrawSign(int family, char c, int size = kPictureSize, bool cornerLabel = true);
QImage DrawNoSignal(int family, char c, int size = kPictureSize, bool cornerLabel = true);
QImage DrawPlaceholder(int size = kPictureSize);

// The character as the corner label and captions show it (the space as an
// open box, a line break as a return arrow, another control character as
// its control picture).
QString CharacterLabel(char c);

}  // namespace signs

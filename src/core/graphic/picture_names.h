// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the picture files of the graphic code window.
//
// A picture name is the family's prefix, one name character derived from a
// text byte, and ".bmp"; the placeholder is "flag0.bmp" in every family.
// Names are Windows-1252 byte strings, exactly as the window builds them.
#pragma once

#include <string>
#include <vector>

#include "core/text.h"

namespace lettrix {

// Picture families, as `GraphicMode` holds them.
inline constexpr int kFamilyFlags = 1;
inline constexpr int kFamilySemaphore = 2;
inline constexpr int kFamilyBraille = 3;
inline constexpr int kFamilyMorse = 4;

// The grid: 12 rows of 26 cells.
inline constexpr int kPictureColumns = 26;
inline constexpr int kPictureRows = 12;
inline constexpr int kPictureCellCount = kPictureColumns * kPictureRows;  // 312

inline constexpr TextView kPlaceholderPicture = "flag0.bmp";

// "flag", "wink", "braille", "morse" for families 1 to 4; empty otherwise.
TextView PicturePrefix(int family);

// The family's name as the picture sheets title it: "Flaggenzeichen",
// "Signalgast-Code", "Braille-Schrift", "MORSE-Code"; empty otherwise.
TextView FamilyTitle(int family);

// The name character for a text byte: (byte + 32) mod 256, except that Morse
// keeps bytes up to 64 ('@') as they are.
unsigned char PictureNameCharacter(int family, unsigned char byte);

// The picture name for a text byte under family 1 to 4. For any other family
// there is no picture name and the result is the placeholder, the picture
// every cell keeps then.
Text PictureName(int family, unsigned char byte);

// The 312 names "Code eintragen" loads, in the order of the cells: cell n gets
// the name for byte n of the text, or the placeholder beyond the text's end.
// For a family other than 1 to 4 every cell keeps the placeholder.
std::vector<Text> CellPictureNames(int family, TextView workText);

// Whether a built name can name a file on Windows: false when it is empty or
// holds a control byte (below 32) or one of * ? " < > | : and backslash. The
// slash is allowed: it separates a folder (the Morse slash names ".bmp" in the
// folder "morse").
bool IsValidPictureFileName(TextView name);

// The path of a built name on disk: its UTF-8 form (flag\xE4.bmp becomes
// "flagä.bmp" in UTF-8); the slash stays a folder separator. Relative to the
// working directory.
std::string PictureFilePath(TextView name);

}  // namespace lettrix

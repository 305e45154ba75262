// SPDX-License-Identifier: GPL-3.0-or-later
// Braille as text, both ways, with the cells of the Braille pictures
// (signal_codes::BrailleFor): each cell written as its raised dots ("145"
// for D), one space after every cell, "/ " for a space between words.
#pragma once

#include <string>
#include <string_view>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

// Each character with a Braille sign (A-Z, a-z as A-Z, 0-9 as the number
// sign 3456 and the cell of A-J, . , ; - ( ) /) as its cells; a space as
// "/ "; CR and LF as they are. Every other character adds nothing.
// "AB 1" gives "1 12 / 3456 1 ".
Text EncodeBrailleDots(TextView text);

// The same as Unicode Braille cells (U+2801 to U+283F) in UTF-8, the cells of
// a word side by side, an ordinary space between words, line breaks as LF.
std::string EncodeBrailleUnicode(TextView text);

// Rewrites the Unicode Braille cells of a UTF-8 text as dot numbers, as
// EncodeBrailleDots writes them. When the text holds cells, its spaces and
// the blank cell U+2800 are spaces between words; every other character
// stays as it is.
std::string BrailleCellsToDots(std::string_view utf8);

// Reads cells written as dot numbers (each digit 1-6 at most once, in any
// order), separated by spaces or tabs, back into characters. The number sign
// makes the one cell after it a digit (A-J as 1-9, 0), as the pictures write
// each digit; dot 5 followed by dots 2 is "/"; "/" is a space between words;
// dots 2356 is "(" and ")" by turns. Line breaks are
// kept; a cell that is no sign is kept between brackets.
DecodedText DecodeBraille(TextView text);

}  // namespace lettrix

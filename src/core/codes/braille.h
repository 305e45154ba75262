// SPDX-License-Identifier: GPL-3.0-or-later
// Braille as text, both ways, after the Basisschrift of German Braille ("Das
// System der deutschen Blindenschrift", Brailleschriftkommission der
// deutschsprachigen Laender): each cell written as its raised dots ("145"
// for D), one space after every cell, "/ " for a space between words; or as
// Unicode Braille cells (U+2800 block) in UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

// A six-dot cell: bit n-1 stands for dot n (dots 1-3 down the left column,
// 4-6 down the right one).
inline constexpr std::uint8_t kBrailleNumberSign = 0x3C;  // dots 3-4-5-6
inline constexpr std::uint8_t kBrailleLetterSign = 0x20;  // dot 6

// The dot mask of a cell given as its dot numbers, e.g. DotsOf("1245") for G.
constexpr std::uint8_t DotsOf(TextView digits) {
    std::uint8_t mask = 0;
    for (char d : digits)
        if (d >= '1' && d <= '6') mask = static_cast<std::uint8_t>(mask | (1u << (d - '1')));
    return mask;
}

// The slash: dot 5 followed by dot 2.
inline constexpr std::uint8_t kBrailleSlashFirst = DotsOf("5");
inline constexpr std::uint8_t kBrailleSlashSecond = DotsOf("2");

// The cell of a character that German Braille writes as one cell: A-Z (and
// a-z), the umlauts A 345, O 246, U 1256, sharp s 2346 (small or capital), the
// marks . 3, ',' 2, ; 23, : 25, ? 26, ! 235, - 36, ( and ) 2356, '"' 236
// (the closing one 356), the German quotation marks \x84 236 and \x93 356.
// 0 for every other character (the digits are the number sign and the cell
// of A-J; / is dot 5 followed by dot 2).
std::uint8_t BrailleCell(char c);

enum class BrailleForm { Dots, Unicode };

// Writes a text arriving in pieces as Braille. Letters and marks as their
// cells; the letter groups AU EU EI (A umlaut)U IE CH SCH ST (any case) as the
// single cells German Braille writes (unless `groups` is false: then one
// cell per letter); one number sign before a run of digits, which . and ,
// between digits continue; the letter sign (dot 6) before a cell of A-J that
// follows a number; '"' as the opening and the closing cell by turns. A space
// is "/ " (Dots) or the blank cell U+2800 (Unicode); CR and LF stay as they are (Dots), or
// a line break is one LF (Unicode). Every other character adds nothing.
class BrailleEncoder {
public:
    explicit BrailleEncoder(BrailleForm form, bool groups = true) : form_(form), groups_(groups) {}
    void Feed(TextView piece, std::string& out);
    // Writes what the last piece held back (the start of a possible group).
    void Finish(std::string& out);

private:
    void Encode(TextView text, bool last, std::string& out);
    BrailleForm form_;
    bool groups_;
    bool number_ = false;     // the last cell written ended a digit (or . , in a number)
    bool quoteOpen_ = false;  // the next '"' closes
    Text carry_;              // up to two characters that may start a group
};

// A whole text: "AB 12" gives "1 12 / 3456 1 12 ".
Text EncodeBrailleDots(TextView text);
std::string EncodeBrailleUnicode(TextView text);

// Which bytes the encoder writes (a sign, a space or a line break).
std::array<bool, 256> BrailleWrites();

// Reads cells written as dot numbers (each digit 1-6 at most once, in any
// order), separated by spaces or tabs, back into characters: letters as
// capitals, the groups as their letters (156 is SCH). The number sign makes
// the cells of A-J digits up to the end of the number (a space, a line
// break, the letter sign or any other cell; . and , stay in the number); a
// number sign inside a number is read over, so that the earlier form with a
// number sign before every digit still reads. Dot 5 followed by dot 2 is /;
// "/" is a space between words; 2356 is "(" and ")" by turns. Line breaks are
// kept, but not those at the very end; a cell that is no sign is kept
// between brackets.
DecodedText DecodeBraille(TextView text);

// The same for a UTF-8 text that may also hold Unicode Braille cells: the
// cells of a word side by side, the blank cell U+2800 a space (also at the
// very end), and spaces next to the cells spaces between words. Tokens that are no cells are kept between
// brackets as Windows-1252 text.
DecodedText DecodeBrailleUtf8(std::string_view utf8);

}  // namespace lettrix

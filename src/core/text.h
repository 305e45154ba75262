// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the program: byte strings in Windows-1252, and the small helpers
// every module shares (upper-casing, number texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lettrix {

// A text: one byte per character, Windows-1252. Positions are 0-based in code.
using Text = std::string;
using TextView = std::string_view;

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Raises only the ASCII letters a-z; umlauts and every other byte stay.
inline char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Decimal without leading zeros or grouping.
Text DecimalText(std::uint64_t value);
// Upper-case hexadecimal, zero-padded to at least `width` digits, no prefix.
Text HexText(std::uint64_t value, int width);
// A character by its Unicode number, as messages name what cannot be shown:
// "U+0009", "U+03A9", "U+1F600".
inline Text CodePointName(std::uint32_t codePoint) { return "U+" + HexText(codePoint, 4); }

// The text with every character that would not show in a message written
// visibly: a control character in caret notation as cat -v writes it (13 as
// "^M", 10 as "^J", 0 as "^@", 127 as "^?"), a byte Windows-1252 leaves
// undefined (129, 141, 143, 144, 157) as "U+0081" ...
Text VisibleText(TextView text);

// Appends the decimal form of a byte value (0-255) to `out` without allocating.
void AppendDecimalByte(Text& out, unsigned char value);

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// Polybius squares 5 x 5 and 6 x 6: text to digit pairs and back.
#pragma once

#include <array>
#include <cstddef>

#include "core/text.h"

namespace lettrix {

// The squares' cells, row by row: 5 x 5 without J (it shares the cell of I),
// 6 x 6 with the digits after Z. ADFGX and ADFGVX fill their key squares from
// the same alphabets.
inline constexpr TextView kPolybiusSquare5 = "ABCDEFGHIKLMNOPQRSTUVWXYZ";
inline constexpr TextView kPolybiusSquare6 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The pair text ("24 ": row digit, column digit, one space) of `c`, or an
// empty view when the character has no cell. In 5 x 5 only A-Z have a cell
// (J shares the cell of I); in 6 x 6 A-Z and 0-9.
TextView Polybius5Pair(char c);
TextView Polybius6Pair(char c);

// Which bytes have a cell: true for a byte that gets a pair text.
std::array<bool, 256> Polybius5Writes();
std::array<bool, 256> Polybius6Writes();

// The pair texts of the characters at positions 0 to count - 1 of `text`;
// characters without a cell, and positions beyond the end, add nothing.
Text EncodePolybius5(TextView text, std::size_t count);
// As EncodePolybius5 with the 6 x 6 square, appended to `accumulator`.
void EncodePolybius6(TextView text, std::size_t count, Text& accumulator);

// Decodes the digit pairs of an input pane's text: two digits 1-9 directly
// followed by a space (the end of the text counts as a space). Each pair that
// names a cell gives its symbol and one space ("I oder J " for the shared 5 x 5
// cell); pairs naming no cell give nothing. Empty when nothing was decoded.
Text DecodePolybius5(TextView text);
Text DecodePolybius6(TextView text);

}  // namespace lettrix

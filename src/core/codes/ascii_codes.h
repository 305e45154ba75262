// SPDX-License-Identifier: GPL-3.0-or-later
// Character codes: decimal, hexadecimal and binary listings of a text, and
// the decoding of binary groups and decimal codes back into characters.
#pragma once

#include <cstddef>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

// Lists the characters at positions 0 to count - 1 of `text` (positions beyond
// the end add nothing): `first` gets the decimal codes ("65 196 "), `second`
// the two-digit upper-case hexadecimal codes ("41 C4 "), each code followed by
// one space.
TwoTexts AsciiListing(TextView text, std::size_t count);
// One listing of the same: the decimal codes, or the hexadecimal ones.
Text AsciiColumn(TextView text, std::size_t count, bool hexadecimal);

// Every character of `text` as eight binary digits, most significant bit
// first, each group followed by one space ("01000001 ").
Text EncodeBinary(TextView text);

// Decodes the eight-digit binary groups of an input pane's text. A group is
// eight characters "0"/"1" directly followed by a space; the end of the text
// counts as a space, and in a longer run of digits only the last eight before
// the space count. `first` gets the decoded characters (a group of value 0
// adds none), `second` the decimal code of every group and one space.
TwoTexts DecodeBinary(TextView text);

// Decodes the decimal codes of an input pane's text. A code is a run of one to
// three digits, not preceded by a digit, followed by a space, a CR, an LF or
// the end of the text, with a value from 0 to 255 ("065" is 65). `first` gets
// the decoded characters (0 adds none), `second` the decimal form of every
// code's value and one space. The decimal listing of AsciiListing, on one or
// several lines, decodes back to its text (bytes 0 aside).
TwoTexts DecodeDecimal(TextView text);

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling alphabets: each letter A-Z spelled in the international and in
// the German spelling alphabet.
#pragma once

#include <cstddef>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

struct SpellingWords {
    TextView international;  // "ALPHA "
    TextView german;         // "ANTON "
};

// The two words of `c` (each with its trailing space), or two empty views
// when the character is not one of A-Z.
SpellingWords SpellingWordsOf(char c);

// Spells the characters at positions 0 to count - 1 of `text`: `first` gets
// the international words, `second` the German ones, in text order. Every
// other character, and positions beyond the end, add nothing to either.
TwoTexts SpellText(TextView text, std::size_t count);
// One column of the same: the international words, or the German ones.
Text SpellColumn(TextView text, std::size_t count, bool german);

// Reads spelling words of either alphabet back into letters: words separated
// by spaces, tabs, commas or line breaks, upper or lower case ("alpha",
// "C\xE4sar"). A word of neither alphabet is kept between brackets; line
// breaks are kept.
DecodedText DecodeSpelling(TextView text);

}  // namespace lettrix

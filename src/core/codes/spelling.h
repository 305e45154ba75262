// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling alphabets: each letter A-Z spelled in the international and in
// the German spelling alphabet.
#pragma once

#include <array>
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

// The spelling alphabets a text can be spelled in: the program's two lists
// (the table above, A-Z only) and the standard ones, which also spell small
// letters as their capitals: the ICAO alphabet (ICAO Annex 10, A-Z), DIN
// 5009 of 1983 (A-Z, the umlauts and sharp s) and DIN 5009:2022 with its
// city names (A-Z, "UMLAUT AACHEN" for A umlaut ..., ESZETT).
enum class SpellingList { ProgramInternational, ProgramGerman, Icao, Din5009, Din5009of2022 };

// The word of `c` in `list`, with its trailing space; empty when none.
TextView SpellingWordIn(SpellingList list, char c);
// The words of the characters of `text` in `list`, in text order. DIN 5009
// of 1983 spells the letter groups SCH and CH (any case) as SCHULE and
// CHARLOTTE, the longer group first.
Text SpellInList(TextView text, SpellingList list);

// The same for a text arriving in pieces: a piece that ends in what may
// start a letter group (S, SC, C) holds it back for the next piece.
class SpellingEncoder {
public:
    explicit SpellingEncoder(SpellingList list) : list_(list) {}
    void Feed(TextView piece, Text& out);
    // Writes what the last piece held back.
    void Finish(Text& out);

private:
    void Encode(TextView text, bool last, Text& out);
    SpellingList list_;
    Text carry_;
};
// Which bytes `list` spells.
std::array<bool, 256> SpellingWrites(SpellingList list);

// Reads spelling words back into letters: words separated by spaces, tabs,
// commas or line breaks, upper or lower case ("alpha", "C\xE4sar"), of the
// program's lists and of the standard ones: ICAO (ALFA or ALPHA, JULIETT or
// JULIET, X-RAY or XRAY, WHISKEY or WHISKY), DIN 5009 of 1983 (with
// CHARLOTTE for CH and SCHULE for SCH) and DIN 5009:2022 ("UMLAUT AACHEN" is
// A umlaut). A word of no list is kept between brackets; line breaks are kept,
// but not those at the very end.
DecodedText DecodeSpelling(TextView text);

}  // namespace lettrix

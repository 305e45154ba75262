// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a sheet of signs, made from any text as "Code eintragen" would
// take it after a cleaning: small letters as capitals, Ä Ö Ü ß as AE OE UE SZ
// where the family has no sign of its own for them (flags, semaphore), a tab
// as a space, every line break as one '\n'. A character that still has no
// sign stays: it is an empty cell on the sheet, and counted here so that the
// user is told. A text of blanks and line breaks alone is an empty text.
#pragma once

#include <cstddef>
#include <vector>

#include "core/graphic/signal_tables.h"
#include "core/text.h"

namespace lettrix {

// Whether the character has a sign of its own in `family` (1 to 4): the
// flags and the semaphore those of their pictures, Braille and Morse every
// character of the program's Braille table (BrailleCell, the digits, / and
// '"') or Morse table (MorseSign). The space between words counts as a sign
// here (in Braille and Morse it is one). The picture set shows "kein Signal"
// for the marks the flags and the semaphore have no sign for; a sheet leaves
// them empty instead.
bool HasOwnSign(int family, char c);
// The same, the space counted as a sign in every family: a sheet leaves a
// gap for it.
bool HasSheetSign(int family, char c);

// What a cell of "Code eintragen" shows for a character of any text the
// user edited, in family 1 to 4. The characters of the picture set keep
// their pictures; a small letter (a-z, \xE0-\xFE) shows the sign of its
// capital.
enum class CellSignKind {
    // A picture of the family's set, by the picture-name rule: a file
    // missing from the folder is an error, as ever.
    Picture,
    // A sign of the family's code that the picture set has no picture for
    // (Braille and Morse: \xC4 \xD6 \xDC \xDF ! ? ...): the folder's
    // picture by that name when there is one, else the sign painter's.
    OwnSign,
    // No sign in the family: the folder's picture by that name when there is
    // one, else the placeholder, and the user is told.
    NoSign,
};
struct CellSign {
    CellSignKind kind = CellSignKind::NoSign;
    char character = 0;  // whose picture name and sign the cell shows
};
CellSign CellSignOf(int family, char c);

// The characters of a family's code table and key: those of the picture set
// (kSignalCharacters), then those the family's code has besides, among
// : ? ! ' " = + @ \xC9 \xC4 \xD6 \xDC \xDF (Braille and Morse).
Text FamilyCharacters(int family);

// The Braille cells of each character of a sheet text, as the Braille
// encoder writes them letter by letter (no contractions): one number sign
// before a run of digits, the letter sign before A-J after a number, '"'
// opening and closing by turns. A space or a line break has no cell.
std::vector<signal_codes::BrailleSign> SheetBrailleSigns(TextView text);

struct SheetCharacterCount {
    char character = 0;
    std::size_t count = 0;
};

// Takes a text piece by piece (a CR LF pair may be split between pieces) and
// stops at `limit` signs; line breaks are no signs.
class SheetTextBuilder {
public:
    SheetTextBuilder(int family, std::size_t limit) : family_(family), limit_(limit) {}

    // False once the text holds more than `limit` signs: the text keeps the
    // first `limit`, and nothing more is taken.
    bool Add(TextView piece);
    // The end of the text: line breaks at its end go (no sign shows them).
    void Finish();

    const Text& text() const { return text_; }
    std::size_t signs() const { return signs_; }
    bool tooLong() const { return tooLong_; }
    // The characters without a sign, each once, in the order they first
    // appear, with how often.
    const std::vector<SheetCharacterCount>& withoutSign() const { return withoutSign_; }

private:
    bool append(char c);

    int family_;
    std::size_t limit_;
    Text text_;
    std::size_t signs_ = 0;
    bool tooLong_ = false;
    bool afterCr_ = false;
    std::vector<SheetCharacterCount> withoutSign_;
    std::vector<int> withoutSignIndex_ = std::vector<int>(256, -1);
};

}  // namespace lettrix

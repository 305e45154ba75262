// SPDX-License-Identifier: GPL-3.0-or-later
// The five-unit teleprinter codes CCITT-2 (ITA2, Murray), CCITT-2 mirrored and
// CCITT-1 (Baudot): text to code groups and back.
//
// The plain encoders write the letters case only and no shift group. The
// figures encoders write the code in full: ITA2 (ITU-T S.1) with its shift
// groups LTRS 11111 and FIGS 11011, CR 00010 and LF 01000; CCITT-1 with its
// letter blank 10000 and figure blank 01000. The decoders follow the shifts.
#pragma once

#include <array>
#include <cstddef>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

enum class TeleprinterCode {
    Ccitt2,          // units 1 to 5 from left to right
    Ccitt2Mirrored,  // the CCITT-2 groups read backwards
    Ccitt1,          // Baudot; the digits share the groups of letters
};

// The five-digit group of `c` in the letters case ("11000"), or an empty view
// when the character has no such group in `code`.
TextView TeleprinterGroup(TeleprinterCode code, char c);

// The five-digit group of `c` in the figures case of ITA2 ("11101" for 1),
// or an empty view; CCITT-1 gives the shared group of its digits.
TextView TeleprinterFigureGroup(TeleprinterCode code, char c);

// The groups of the characters at positions 0 to count - 1 of `text`, each
// followed by one space; characters without a group, and positions beyond the
// end, add nothing.
Text EncodeTeleprinter(TextView text, std::size_t count, TeleprinterCode code);

// Which bytes an encoder writes: true for a byte that has a group.
std::array<bool, 256> TeleprinterWrites(TeleprinterCode code, bool figures);

// The code in full, a text arriving in pieces. ITA2: letters (small ones as
// capitals) in the letters case, the digits, - ? : ( ) . , ' = / + and the
// bell (byte 7) in the figures case, each case announced by its shift group
// when it changes (the text starts in the letters case); the space in either
// case; a line break (CR LF, CR or LF) as CR LF. CCITT-1: the figure blank
// before digits, the letter blank before letters that follow a digit, and a
// space as the blank of the current case. Every other character adds nothing.
class TeleprinterFiguresEncoder {
public:
    explicit TeleprinterFiguresEncoder(TeleprinterCode code) : code_(code) {}
    void Feed(TextView piece, Text& out);

private:
    TeleprinterCode code_;
    bool figures_ = false;
    bool afterCr_ = false;
};
Text EncodeTeleprinterFigures(TextView text, TeleprinterCode code);

// Reads five-unit groups of 0 and 1, separated by spaces, tabs or line
// breaks, back into characters, starting in the letters case and following
// the shifts. ITA2: FIGS and LTRS change the case, WRU and the bell read as
// <WRU> and <BELL>, CR, LF and CR LF as one line break, NUL as nothing.
// CCITT-1: a blank of the other case changes the case, a blank of the current
// case is a space; in the letters case the shared groups read as letters
// (00100 is A). A token that is no group of the code, or a group without a
// character in the current case, is kept between brackets; line breaks are
// kept, but not those at the very end (nor the CR and LF groups there).
DecodedText DecodeTeleprinter(TextView text, TeleprinterCode code);

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// The five-unit teleprinter codes CCITT-2 (Murray), CCITT-2 mirrored and
// CCITT-1 (Baudot): text to code groups (no shift groups) and back.
#pragma once

#include <cstddef>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

enum class TeleprinterCode {
    Ccitt2,          // units 1 to 5 from left to right
    Ccitt2Mirrored,  // the CCITT-2 groups read backwards
    Ccitt1,          // Baudot; the digits share the groups of letters
};

// The five-digit group of `c` ("11000"), or an empty view when the character
// has no group in `code`.
TextView TeleprinterGroup(TeleprinterCode code, char c);

// The groups of the characters at positions 0 to count - 1 of `text`, each
// followed by one space; characters without a group, and positions beyond the
// end, add nothing.
Text EncodeTeleprinter(TextView text, std::size_t count, TeleprinterCode code);

// Reads five-unit groups of 0 and 1, separated by spaces, tabs or line
// breaks, as EncodeTeleprinter writes them, back into characters. CCITT-1
// gives its shared groups as letters (00100 is A, not 1). A token that is no
// group of the code is kept between brackets; line breaks are kept.
DecodedText DecodeTeleprinter(TextView text, TeleprinterCode code);

}  // namespace lettrix

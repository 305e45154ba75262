// The five-unit teleprinter codes CCITT-2 (Murray), CCITT-2 mirrored and
// CCITT-1 (Baudot). One way only: text to code groups, no shift groups.
#pragma once

#include <cstddef>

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

}  // namespace lettrix

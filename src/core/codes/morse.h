// SPDX-License-Identifier: GPL-3.0-or-later
// Morse code as text, both ways, with the signs of the Morse pictures
// (signal_codes::MorseCode): dots and dashes, one space after every sign,
// "/ " for a space between words.
#pragma once

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

// Each character with a Morse sign (A-Z, a-z as A-Z, 0-9, . , - / ( ) ;) as
// its dots and dashes and one space; a space as "/ "; CR and LF as they are.
// Every other character adds nothing. "SOS DA" gives "... --- ... / -.. .- ".
Text EncodeMorse(TextView text);

// Reads Morse signs separated by spaces or tabs back into characters: "."
// and "-", and also the middle dot (0xB7), "_" and the en dash (0x96) as
// they come from typed or pasted texts. "/" is a space between words; line
// breaks are kept; an unknown sign is kept between brackets.
DecodedText DecodeMorse(TextView text);

}  // namespace lettrix

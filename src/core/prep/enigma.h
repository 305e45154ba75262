// SPDX-License-Identifier: GPL-3.0-or-later
// The ENIGMA / Raster 44 preparation: capitals only, no line breaks, umlauts
// and "ß" spelled out, punctuation as words framed by X, digits as number
// words followed by X, one X for a run of spaces, CH and CK as Q.
#pragma once

#include "core/prep/step_view.h"
#include "core/text.h"

namespace lettrix {

// What the scan does with a character of the set once it has been raised.
struct EnigmaRule {
    enum Kind : unsigned char {
        Stays,     // a letter A-Z other than C
        Space,     // "X", or nothing right after an "X"
        LetterC,   // "Q" together with a directly following h, k, H or K
        Replaced,  // `replacement`: punctuation, digits, umlauts, "ß"
        Deleted,   // not in the set
    };
    Kind kind = Deleted;
    TextView replacement;  // for Replaced
};

// True for the 51 bytes that may stay in the text (tested after upper-casing).
bool InEnigmaCharacterSet(unsigned char byte);

// The rule for `byte` as it stands at the scan position after upper-casing.
EnigmaRule EnigmaRuleFor(unsigned char byte);

// True for the bytes that a "C" takes with it into one "Q" (h, k, H, K),
// looked at raw, before they are raised.
bool JoinsEnigmaC(unsigned char byte);

// Prepares `text` for an ENIGMA / Raster 44 message. The scan edits the text
// in place from the front; the observer, when given, sees the text after
// every step (none for an empty text). Runs in time linear in the length of
// the text.
Text PrepareEnigmaText(TextView text, const StepObserver& observer = {});

// The same preparation for a text that arrives in pieces: feeding the pieces
// in order and finishing appends to `out` what PrepareEnigmaText gives for
// the whole text. The scan looks back only at whether the text written ends
// with "X", and ahead one byte after a C.
class EnigmaScanner {
public:
    void Feed(TextView piece, Text& out);
    void Finish(Text& out);

private:
    unsigned endsX_ = 0;     // the text written so far ends with "X"
    bool pendingC_ = false;  // the last piece ended with a C
};

}  // namespace lettrix

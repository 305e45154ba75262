// SPDX-License-Identifier: GPL-3.0-or-later
// The cleaning of the input text under the nine cleaning modes.
#pragma once

#include "core/prep/step_view.h"
#include "core/text.h"

namespace lettrix {

inline constexpr int kCleaningModeCount = 9;

// What a cleaning rule does with the character at the scan position.
struct CleaningRule {
    enum Kind : unsigned char { Stays, Removed, Replaced };
    Kind kind = Stays;
    TextView replacement;  // for Replaced
};

// True for the bytes that pass the filter of the scan (tested after upper-casing).
bool InCleaningCharacterSet(unsigned char byte);

// The rule for `byte` as it stands at the scan position, under `mode` (0-8).
CleaningRule CleaningRuleFor(unsigned char byte, int mode, bool sharpS);

// The number word inserted for `digit` ('0'-'9') under `mode`, separator
// included; empty in the modes where a digit stays a digit (1, 2, 5).
TextView DigitWord(char digit, int mode);

// Cleans `text` under `mode` (0-8); `sharpS` makes "ß" into "SS" instead of
// "SZ". The observer, when given, sees the text after every step of the scan.
// Runs in time linear in the length of the text.
Text CleanInputText(TextView text, int mode, bool sharpS, const StepObserver& observer = {});

}  // namespace lettrix

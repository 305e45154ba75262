// SPDX-License-Identifier: GPL-3.0-or-later
// The code tables behind the picture set: Morse strings, Braille cells,
// semaphore arm positions and signal flag designs, one table per code. The
// picture generator draws every picture from these tables.
//
// Each table covers the characters cleaning or the ENIGMA preparation can leave
// in the text: the letters A-Z, the digits, the space and the marks . , - / ( ) ;
// (see kSignalCharacters). A character a table does not cover gives an empty
// result: the picture then shows the character on a neutral ground.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/codes/braille.h"
#include "core/text.h"

namespace lettrix::signal_codes {

// Every character that has a picture in each family, in the order of the
// contact sheets.
inline constexpr TextView kSignalCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/();";

// --- Morse: the signs of the program's Morse table (MorseSign) for the
// characters above. The space and every other character give "".
TextView MorseCode(char c);

// --- Braille: six-dot cells. Bit n-1 of a cell stands for dot n (dots 1-3 down
// the left column, 4-6 down the right one). Letters are the standard cells;
// digits are the number sign followed by the cell of A-J (1-9 as A-I, 0 as J);
// marks are those of the German Braille base system ("Das System der deutschen
// Blindenschrift", Brailleschriftkommission der deutschsprachigen Laender):
// . dot 3, ',' dot 2, ';' dots 2-3, '-' dots 3-6, '(' and ')' dots 2-3-5-6,
// '/' dot 5 followed by dot 2. The space is no cell at all (an empty cell).
// The cells of letters and marks come from the program's Braille table
// (BrailleCell).
using lettrix::kBrailleNumberSign;  // dots 3-4-5-6

struct BrailleSign {
    std::uint8_t count = 0;  // 0 (space), 1 or 2 cells
    std::array<std::uint8_t, 2> cells{};
};
// The sign for a character; nullopt when the table has none.
std::optional<BrailleSign> BrailleFor(char c);

// --- Flag semaphore. Arm positions as the viewer facing the signaller sees
// them, in steps of 45 degrees clockwise from straight down:
//   0 down, 1 low left, 2 out left, 3 high left, 4 up, 5 high right,
//   6 out right, 7 low right.
// The signaller's right arm is on the viewer's left. Digits 1-9 are the letters
// A-I, 0 is K, sent after the numeral sign; the space is the rest position.
struct SemaphorePose {
    std::uint8_t rightArm = 0;  // the signaller's right arm (viewer's left)
    std::uint8_t leftArm = 0;   // the signaller's left arm (viewer's right)
    bool afterNumeralSign = false;
};
inline constexpr SemaphorePose kSemaphoreNumeralSign{4, 5, false};
inline constexpr SemaphorePose kSemaphoreRest{0, 0, false};
std::optional<SemaphorePose> SemaphoreFor(char c);

// --- Signal flags of the International Code of Signals: letter flags and
// numeral pennants for the digits; the space and the marks have no flag.
enum class FlagColour : std::uint8_t { White, Red, Blue, Yellow, Black };
enum class FlagShape : std::uint8_t { Square, Swallowtail, Pennant };
enum class FlagPattern : std::uint8_t {
    Plain,              // colours[0]
    VerticalStripes,    // equal stripes, hoist to fly
    HorizontalStripes,  // equal stripes, top to bottom
    Diamond,            // field colours[0], diamond colours[1] touching the edges
    Disc,               // field colours[0], disc colours[1]
    Checks,             // grid x grid checks, colours[0] at the upper hoist corner
    Saltire,            // field colours[0], diagonal cross colours[1]
    Cross,              // field colours[0], upright cross colours[1]
    Nested,             // squares from the edge inwards: colours[0], [1], ([2])
    DiagonalHalves,     // colours[0] above the diagonal from upper hoist to lower fly
    DiagonalQuarters,   // triangles: top, fly, bottom, hoist
    DiagonalStripes,    // stripes rising towards the fly, colours[0] at the upper hoist
    Quarters,           // upper hoist, upper fly, lower hoist, lower fly
};
struct FlagDesign {
    FlagShape shape = FlagShape::Square;
    FlagPattern pattern = FlagPattern::Plain;
    std::uint8_t count = 1;  // colours used
    std::array<FlagColour, 6> colours{};
    std::uint8_t grid = 0;  // Checks only
};
std::optional<FlagDesign> SignalFlagFor(char c);

// Whether a character has a real sign in family 1 (flags), 2 (semaphore),
// 3 (Braille) or 4 (Morse). The International Code of Signals has no flag for
// the marks or the space, flag semaphore none for the marks; these are drawn
// as "kein Signal". Braille has a cell for every character of the set, and
// the Morse space is the pause between words.
bool HasSignal(int family, char c);

}  // namespace lettrix::signal_codes

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphic/signal_tables.h"

#include "core/graphic/picture_names.h"

#include <initializer_list>

#include "core/codes/braille.h"
#include "core/codes/morse.h"

namespace lettrix::signal_codes {
namespace {

// Semaphore letters: {right arm, left arm}, see the header for the positions.
constexpr std::array<SemaphorePose, 26> kSemaphoreLetters = {{
    {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 5}, {0, 6}, {0, 7},  // A-G
    {2, 1}, {3, 1}, {4, 6}, {1, 4}, {1, 5}, {1, 6}, {1, 7},  // H-N
    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},                  // O-S
    {3, 4}, {3, 5}, {4, 7}, {5, 6}, {5, 7}, {3, 6}, {7, 6},  // T-Z
}};

using C = FlagColour;
using P = FlagPattern;
constexpr FlagDesign Square(P pattern, std::initializer_list<C> colours, std::uint8_t grid = 0) {
    FlagDesign d;
    d.shape = FlagShape::Square;
    d.pattern = pattern;
    d.count = static_cast<std::uint8_t>(colours.size());
    std::size_t i = 0;
    for (C c : colours) d.colours[i++] = c;
    d.grid = grid;
    return d;
}
constexpr FlagDesign Shaped(FlagShape shape, P pattern, std::initializer_list<C> colours) {
    FlagDesign d = Square(pattern, colours);
    d.shape = shape;
    return d;
}

constexpr std::array<FlagDesign, 26> kLetterFlags = {
    Shaped(FlagShape::Swallowtail, P::VerticalStripes, {C::White, C::Blue}),                   // A
    Shaped(FlagShape::Swallowtail, P::Plain, {C::Red}),                                        // B
    Square(P::HorizontalStripes, {C::Blue, C::White, C::Red, C::White, C::Blue}),              // C
    Square(P::HorizontalStripes, {C::Yellow, C::Blue, C::Blue, C::Yellow}),                    // D
    Square(P::HorizontalStripes, {C::Blue, C::Red}),                                           // E
    Square(P::Diamond, {C::White, C::Red}),                                                    // F
    Square(P::VerticalStripes, {C::Yellow, C::Blue, C::Yellow, C::Blue, C::Yellow, C::Blue}),  // G
    Square(P::VerticalStripes, {C::White, C::Red}),                                            // H
    Square(P::Disc, {C::Yellow, C::Black}),                                                    // I
    Square(P::HorizontalStripes, {C::Blue, C::White, C::Blue}),                                // J
    Square(P::VerticalStripes, {C::Yellow, C::Blue}),                                          // K
    Square(P::Checks, {C::Yellow, C::Black}, 2),                                               // L
    Square(P::Saltire, {C::Blue, C::White}),                                                   // M
    Square(P::Checks, {C::Blue, C::White}, 4),                                                 // N
    Square(P::DiagonalHalves, {C::Red, C::Yellow}),                                            // O
    Square(P::Nested, {C::Blue, C::White}),                                                    // P
    Square(P::Plain, {C::Yellow}),                                                             // Q
    Square(P::Cross, {C::Red, C::Yellow}),                                                     // R
    Square(P::Nested, {C::White, C::Blue}),                                                    // S
    Square(P::VerticalStripes, {C::Red, C::White, C::Blue}),                                   // T
    Square(P::Checks, {C::Red, C::White}, 2),                                                  // U
    Square(P::Saltire, {C::White, C::Red}),                                                    // V
    Square(P::Nested, {C::Blue, C::White, C::Red}),                                            // W
    Square(P::Cross, {C::White, C::Blue}),                                                     // X
    Square(P::DiagonalStripes, {C::Yellow, C::Red}),                                           // Y
    Square(P::DiagonalQuarters, {C::Yellow, C::Blue, C::Red, C::Black}),                       // Z
};

constexpr std::array<FlagDesign, 10> kNumeralPennants = {
    Shaped(FlagShape::Pennant, P::VerticalStripes, {C::Yellow, C::Red, C::Yellow}),    // 0
    Shaped(FlagShape::Pennant, P::Disc, {C::White, C::Red}),                           // 1
    Shaped(FlagShape::Pennant, P::Disc, {C::Blue, C::White}),                          // 2
    Shaped(FlagShape::Pennant, P::VerticalStripes, {C::Red, C::White, C::Blue}),       // 3
    Shaped(FlagShape::Pennant, P::Cross, {C::Red, C::White}),                          // 4
    Shaped(FlagShape::Pennant, P::VerticalStripes, {C::Yellow, C::Blue}),              // 5
    Shaped(FlagShape::Pennant, P::HorizontalStripes, {C::Black, C::White}),            // 6
    Shaped(FlagShape::Pennant, P::HorizontalStripes, {C::Yellow, C::Red}),             // 7
    Shaped(FlagShape::Pennant, P::Cross, {C::White, C::Red}),                          // 8
    Shaped(FlagShape::Pennant, P::Quarters, {C::White, C::Black, C::Red, C::Yellow}),  // 9
};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TextView MorseCode(char c) {
    // The pictures show the signs of their own characters only.
    if (c == ' ' || kSignalCharacters.find(c) == TextView::npos) return {};
    return MorseSign(c);
}

std::optional<BrailleSign> BrailleFor(char c) {
    // The pictures show the signs of their own characters only, each digit
    // with its own number sign.
    if (kSignalCharacters.find(c) == TextView::npos) return std::nullopt;
    BrailleSign s;
    if (IsDigit(c)) {
        s.count = 2;
        s.cells[0] = kBrailleNumberSign;
        s.cells[1] = BrailleCell(c == '0' ? 'J' : static_cast<char>('A' + (c - '1')));
        return s;
    }
    if (c == '/') {
        s.count = 2;
        s.cells[0] = kBrailleSlashFirst;
        s.cells[1] = kBrailleSlashSecond;
        return s;
    }
    s.count = c == ' ' ? 0 : 1;
    s.cells[0] = BrailleCell(c);
    return s;
}

std::optional<SemaphorePose> SemaphoreFor(char c) {
    if (IsUpper(c)) return kSemaphoreLetters[static_cast<std::size_t>(c - 'A')];
    if (IsDigit(c)) {
        SemaphorePose p =
            kSemaphoreLetters[c == '0' ? static_cast<std::size_t>('K' - 'A') : static_cast<std::size_t>(c - '1')];
        p.afterNumeralSign = true;
        return p;
    }
    if (c == ' ') return kSemaphoreRest;
    return std::nullopt;
}

std::optional<FlagDesign> SignalFlagFor(char c) {
    if (IsUpper(c)) return kLetterFlags[static_cast<std::size_t>(c - 'A')];
    if (IsDigit(c)) return kNumeralPennants[static_cast<std::size_t>(c - '0')];
    return std::nullopt;
}

bool HasSignal(int family, char c) {
    switch (family) {
        case kFamilyFlags: return SignalFlagFor(c).has_value();
        case kFamilySemaphore: return SemaphoreFor(c).has_value();
        case kFamilyBraille: return BrailleFor(c).has_value();
        case kFamilyMorse: return c == ' ' || !MorseCode(c).empty();
        default: return false;
    }
}

}  // namespace lettrix::signal_codes

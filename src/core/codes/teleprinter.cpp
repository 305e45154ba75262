// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/teleprinter.h"

#include "core/codes/code_table.h"
#include "core/codes/tokens.h"

namespace lettrix {
namespace {

struct TeleprinterRow {
    char character;
    TextView ccitt2;  // empty: no group
    TextView ccitt1;
};

// The mirrored code is not listed: each of its groups is the CCITT-2 group of
// the same character read backwards.
constexpr TeleprinterRow kTeleprinterTable[] = {
    {' ', "00100", "10000"}, {'0', "", "01111"},      {'1', "", "00100"},      {'2', "", "00010"},
    {'3', "", "00001"},      {'4', "", "00101"},      {'5', "", "00111"},      {'6', "", "01100"},
    {'7', "", "01010"},      {'8', "", "01001"},      {'9', "", "01101"},      {'A', "11000", "00100"},
    {'B', "10011", "01001"}, {'C', "01110", "01101"}, {'D', "10010", "01111"}, {'E', "10000", "00010"},
    {'F', "10110", "01011"}, {'G', "01011", "01010"}, {'H', "00101", "01110"}, {'I', "01100", "00011"},
    {'J', "11010", "01100"}, {'K', "11110", "11100"}, {'L', "01001", "11110"}, {'M', "00111", "11010"},
    {'N', "00110", "11011"}, {'O', "00011", "00111"}, {'P', "01101", "11111"}, {'Q', "11101", "11101"},
    {'R', "01010", "11001"}, {'S', "10100", "10001"}, {'T', "00001", "10101"}, {'U', "11100", "00101"},
    {'V', "01111", "10111"}, {'W', "11001", "10011"}, {'X', "10111", "10010"}, {'Y', "10101", "00001"},
    {'Z', "10001", "10110"},
};

// Each table stores the group with its trailing space.
struct TeleprinterTables {
    ByteCodeTable<8> table[3];
};

void SetGroup(ByteCodeTable<8>& table, char c, TextView group, bool mirrored) {
    if (group.empty()) return;
    char code[6];
    for (std::size_t i = 0; i < 5; ++i) code[i] = mirrored ? group[4 - i] : group[i];
    code[5] = ' ';
    table.Set(Byte(c), TextView(code, 6));
}

const ByteCodeTable<8>& Table(TeleprinterCode code) {
    static const TeleprinterTables tables = [] {
        TeleprinterTables t;
        for (const auto& row : kTeleprinterTable) {
            SetGroup(t.table[static_cast<int>(TeleprinterCode::Ccitt2)], row.character, row.ccitt2, false);
            SetGroup(t.table[static_cast<int>(TeleprinterCode::Ccitt2Mirrored)], row.character, row.ccitt2, true);
            SetGroup(t.table[static_cast<int>(TeleprinterCode::Ccitt1)], row.character, row.ccitt1, false);
        }
        return t;
    }();
    return tables.table[static_cast<int>(code)];
}

// The character of each five-unit value (units 1 to 5 as bits 4 to 0), 0
// for none. Digits share their groups with letters and come first in the
// table, so the letters win.
using GroupCharacters = std::array<char, 32>;

const GroupCharacters& Characters(TeleprinterCode code) {
    static const std::array<GroupCharacters, 3> all = [] {
        std::array<GroupCharacters, 3> t{};
        for (int c = 0; c < 3; ++c)
            for (const auto& row : kTeleprinterTable) {
                const TextView group = Table(static_cast<TeleprinterCode>(c))[Byte(row.character)];
                if (group.empty()) continue;
                unsigned value = 0;
                for (std::size_t i = 0; i < 5; ++i) value = (value << 1) | static_cast<unsigned>(group[i] - '0');
                t[static_cast<std::size_t>(c)][value] = row.character;
            }
        return t;
    }();
    return all[static_cast<std::size_t>(code)];
}

}  // namespace

TextView TeleprinterGroup(TeleprinterCode code, char c) {
    const TextView group = Table(code)[Byte(c)];
    return group.empty() ? group : group.substr(0, 5);
}

Text EncodeTeleprinter(TextView text, std::size_t count, TeleprinterCode code) {
    Text out;
    Table(code).AppendCodes(Prefix(text, count), out);
    return out;
}

DecodedText DecodeTeleprinter(TextView text, TeleprinterCode code) {
    static constexpr Separators kSeparators(" \t");
    const GroupCharacters& characters = Characters(code);
    return DecodeTokens(text, kSeparators, text.size() / 6 + 16, [&](TextView token) -> char {
        if (token.size() != 5) return 0;
        unsigned value = 0;
        for (char c : token) {
            if (c != '0' && c != '1') return 0;
            value = (value << 1) | (static_cast<unsigned>(c) & 1u);
        }
        return characters[value];
    });
}

}  // namespace lettrix

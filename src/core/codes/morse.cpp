// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/morse.h"

#include <array>
#include <cstdint>

#include "core/codes/code_table.h"
#include "core/codes/tokens.h"
#include "core/graphic/signal_tables.h"

namespace lettrix {
namespace {

constexpr std::size_t kLongestSign = 6;

struct MorseTables {
    ByteCodeTable<8> codes;
    // The character of each sign, indexed by 1 followed by the sign's units
    // (dot 0, dash 1) as binary digits; 0 for none.
    std::array<char, std::size_t{2} << kLongestSign> characters{};
};

const MorseTables& Tables() {
    static const MorseTables tables = [] {
        MorseTables t;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const TextView sign = signal_codes::MorseCode(UpCase(c));
            if (sign.empty()) continue;
            Text code(sign);
            code += ' ';
            t.codes.Set(static_cast<unsigned char>(b), code);
            if (c != UpCase(c)) continue;
            unsigned index = 1;
            for (char unit : sign) index = (index << 1) | (unit == '-' ? 1u : 0u);
            t.characters[index] = c;
        }
        t.codes.Set(' ', "/ ");
        t.codes.Set('\r', "\r");
        t.codes.Set('\n', "\n");
        return t;
    }();
    return tables;
}

// 0 for a dot, 1 for a dash, 2 for anything else.
constexpr std::array<std::uint8_t, 256> kUnits = [] {
    std::array<std::uint8_t, 256> u{};
    for (auto& v : u) v = 2;
    u['.'] = 0;
    u[0xB7] = 0;  // middle dot
    u['-'] = 1;
    u['_'] = 1;
    u[0x96] = 1;  // en dash
    return u;
}();

}  // namespace

Text EncodeMorse(TextView text) {
    Text out;
    Tables().codes.AppendCodes(text, out);
    return out;
}

DecodedText DecodeMorse(TextView text) {
    static constexpr Separators kSeparators(" \t");
    const MorseTables& tables = Tables();
    return DecodeTokens(text, kSeparators, text.size() / 3 + 16, [&](TextView token) -> char {
        if (token == "/") return ' ';
        if (token.size() > kLongestSign) return 0;
        unsigned index = 1;
        for (char c : token) {
            const unsigned unit = kUnits[Byte(c)];
            if (unit > 1) return 0;
            index = (index << 1) | unit;
        }
        return tables.characters[index];
    });
}

}  // namespace lettrix

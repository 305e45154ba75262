// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/braille.h"

#include <array>
#include <cstdint>

#include "core/codes/code_table.h"
#include "core/codes/tokens.h"
#include "core/graphic/signal_tables.h"

namespace lettrix {
namespace {

using signal_codes::BrailleFor;
using signal_codes::kBrailleNumberSign;

constexpr std::uint8_t kSlashFirst = signal_codes::DotsOf("5");
constexpr std::uint8_t kSlashSecond = signal_codes::DotsOf("2");
constexpr std::uint8_t kParenthesis = signal_codes::DotsOf("2356");

void AppendDots(std::uint8_t cell, Text& out) {
    for (int dot = 0; dot < 6; ++dot)
        if ((cell >> dot) & 1u) out.push_back(static_cast<char>('1' + dot));
}

void AppendUnicodeCell(std::uint8_t cell, std::string& out) {
    // U+2800 + cell: E2 A0..A3 80..BF
    out.push_back(static_cast<char>(0xE2));
    out.push_back(static_cast<char>(0xA0 | (cell >> 6)));
    out.push_back(static_cast<char>(0x80 | (cell & 0x3F)));
}

struct BrailleTables {
    ByteCodeTable<16> dots;
    // The character of each single cell (0: none); the digit of each cell
    // after the number sign.
    std::array<char, 64> single{};
    std::array<char, 64> digit{};
};

const BrailleTables& Tables() {
    static const BrailleTables tables = [] {
        BrailleTables t;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const auto sign = BrailleFor(UpCase(c));
            if (!sign || sign->count == 0) continue;
            Text code;
            for (std::uint8_t i = 0; i < sign->count; ++i) {
                AppendDots(sign->cells[i], code);
                code.push_back(' ');
            }
            t.dots.Set(static_cast<unsigned char>(b), code);
            if (c != UpCase(c)) continue;
            if (sign->count == 1 && t.single[sign->cells[0]] == 0) t.single[sign->cells[0]] = c;
            if (sign->count == 2 && sign->cells[0] == kBrailleNumberSign) t.digit[sign->cells[1]] = c;
        }
        t.dots.Set(' ', "/ ");
        t.dots.Set('\r', "\r");
        t.dots.Set('\n', "\n");
        return t;
    }();
    return tables;
}

// The dot of each digit 1-6 as its bit; 0 for every other byte.
constexpr std::array<std::uint8_t, 256> kDotBits = [] {
    std::array<std::uint8_t, 256> t{};
    for (int d = 0; d < 6; ++d)
        t[static_cast<std::size_t>('1') + static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(1u << d);
    return t;
}();

// The cell a token names, or -1 when it is no cell: digits 1-6, each once.
int CellOf(TextView token) {
    if (token.empty() || token.size() > 6) return -1;
    unsigned cell = 0;
    bool valid = true;
    for (char c : token) {
        const unsigned bit = kDotBits[Byte(c)];
        valid &= bit != 0 && (cell & bit) == 0;
        cell |= bit;
    }
    return valid ? static_cast<int>(cell) : -1;
}

}  // namespace

Text EncodeBrailleDots(TextView text) {
    Text out;
    Tables().dots.AppendCodes(text, out);
    return out;
}

std::string EncodeBrailleUnicode(TextView text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        if (c == ' ') {
            out.push_back(' ');
        } else if (c == '\n') {
            out.push_back('\n');
        } else if (const auto sign = BrailleFor(UpCase(c)); sign) {
            for (std::uint8_t i = 0; i < sign->count; ++i) AppendUnicodeCell(sign->cells[i], out);
        }
    }
    return out;
}

std::string BrailleCellsToDots(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    // In a text of Unicode cells every space separates words; a text of dot
    // numbers has no cells and keeps its spaces between cells.
    const bool cells =
        utf8.find("\xE2\xA0") != std::string_view::npos || utf8.find("\xE2\xA1") != std::string_view::npos ||
        utf8.find("\xE2\xA2") != std::string_view::npos || utf8.find("\xE2\xA3") != std::string_view::npos;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 == ' ' && cells) {
            out += " / ";
            continue;
        }
        if (b0 == 0xE2 && i + 2 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
            if (b1 >= 0xA0 && b1 <= 0xA3 && (b2 & 0xC0) == 0x80) {
                const auto cell = static_cast<std::uint8_t>(((b1 & 0x03) << 6) | (b2 & 0x3F));
                if (cell == 0) {
                    out += " / ";
                } else if (cell < 64) {
                    out.push_back(' ');
                    AppendDots(cell, out);
                    out.push_back(' ');
                } else {
                    out.append(utf8.substr(i, 3));  // eight-dot cells are no sign here
                }
                i += 2;
                continue;
            }
        }
        out.push_back(static_cast<char>(b0));
    }
    return out;
}

DecodedText DecodeBraille(TextView text) {
    static constexpr Separators kSeparators(" \t");
    const BrailleTables& tables = Tables();
    DecodedText out;
    out.text.reserve(text.size() / 2 + 16);
    // A number sign or a dot 5 waiting for the cell after it.
    int pending = -1;
    TextView pendingToken;
    bool parenthesisOpen = false;
    auto unknown = [&](TextView token) {
        AppendUnknown(token, out.text);
        ++out.unknown;
    };
    auto known = [&](char c) {
        out.text.push_back(c);
        ++out.known;
    };
    auto flush = [&] {
        if (pending >= 0) unknown(pendingToken);
        pending = -1;
    };
    ScanTokens(
        text, kSeparators,
        [&](TextView token) {
            if (token == "/") {
                flush();
                known(' ');
                return;
            }
            const int cell = CellOf(token);
            if (pending == kBrailleNumberSign && cell >= 0 && tables.digit[static_cast<std::size_t>(cell)] != 0) {
                pending = -1;
                known(tables.digit[static_cast<std::size_t>(cell)]);
                return;
            }
            if (pending == kSlashFirst && cell == kSlashSecond) {
                pending = -1;
                known('/');
                return;
            }
            flush();
            if (cell == kBrailleNumberSign || cell == kSlashFirst) {
                pending = cell;
                pendingToken = token;
            } else if (cell == kParenthesis) {
                known(parenthesisOpen ? ')' : '(');
                parenthesisOpen = !parenthesisOpen;
            } else if (cell >= 0 && tables.single[static_cast<std::size_t>(cell)] != 0) {
                known(tables.single[static_cast<std::size_t>(cell)]);
            } else {
                unknown(token);
            }
        },
        [&](char c) {
            flush();
            out.text.push_back(c);
        });
    flush();
    return out;
}

}  // namespace lettrix

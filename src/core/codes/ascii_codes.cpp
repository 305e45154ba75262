// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codes/ascii_codes.h"

#include "core/codes/code_table.h"

namespace lettrix {
namespace {

constexpr std::size_t kBinaryGroupLength = 9;  // eight digits and a space

struct CodeTables {
    ByteCodeTable<4> decimal;      // "196 "
    ByteCodeTable<4> hexadecimal;  // "C4 "
    ByteCodeTable<16> binary;      // "01000001 "
};

const CodeTables& Tables() {
    static const CodeTables tables = [] {
        static const char hexDigits[] = "0123456789ABCDEF";
        CodeTables t;
        for (int v = 0; v < 256; ++v) {
            const auto b = static_cast<unsigned char>(v);
            Text decimal;
            AppendDecimalByte(decimal, b);
            decimal += ' ';
            t.decimal.Set(b, decimal);
            const char hex[3] = {hexDigits[v >> 4], hexDigits[v & 0xF], ' '};
            t.hexadecimal.Set(b, TextView(hex, 3));
            char group[kBinaryGroupLength];
            for (int bit = 0; bit < 8; ++bit) group[bit] = ((v >> (7 - bit)) & 1) != 0 ? '1' : '0';
            group[8] = ' ';
            t.binary.Set(b, TextView(group, kBinaryGroupLength));
        }
        return t;
    }();
    return tables;
}

inline bool IsCodeEnd(char c) { return c == ' ' || c == '\r' || c == '\n'; }

}  // namespace

TwoTexts AsciiListing(TextView text, std::size_t count) {
    const TextView part = Prefix(text, count);
    const CodeTables& tables = Tables();
    TwoTexts out;
    tables.decimal.AppendCodes(part, tables.decimal.CodedLength(CountBytes(part)), out.first);
    tables.hexadecimal.AppendCodes(part, part.size() * 3, out.second);
    return out;
}

Text AsciiColumn(TextView text, std::size_t count, bool hexadecimal) {
    const TextView part = Prefix(text, count);
    const CodeTables& tables = Tables();
    Text out;
    if (hexadecimal)
        tables.hexadecimal.AppendCodes(part, part.size() * 3, out);
    else
        tables.decimal.AppendCodes(part, out);
    return out;
}

Text EncodeBinary(TextView text) {
    Text out;
    Tables().binary.AppendCodes(text, text.size() * kBinaryGroupLength, out);
    return out;
}

// Every position is tested in turn, and a group's closing space starts no
// group, so the groups are exactly the last eight digits of each run of at
// least eight binary digits that a space (or the end) closes.
TwoTexts DecodeBinary(TextView text) {
    TwoTexts out;
    unsigned value = 0;   // the last eight digits of the current run
    std::size_t run = 0;  // length of the current run of binary digits
    auto close = [&] {
        if (run >= 8) {
            const auto v = static_cast<unsigned char>(value & 0xFF);
            if (v != 0) out.first.push_back(static_cast<char>(v));
            AppendDecimalByte(out.second, v);
            out.second.push_back(' ');
        }
        run = 0;
    };
    for (char c : text) {
        if (c == '0' || c == '1') {
            value = (value << 1) | static_cast<unsigned>(c - '0');
            ++run;
        } else {
            if (c == ' ') close();
            run = 0;
        }
    }
    close();
    return out;
}

TwoTexts DecodeDecimal(TextView text) {
    TwoTexts out;
    unsigned value = 0;   // value of the current run while it has at most three digits
    std::size_t run = 0;  // length of the current run of digits
    auto close = [&] {
        if (run >= 1 && run <= 3 && value <= 255) {
            const auto v = static_cast<unsigned char>(value);
            if (v != 0) out.first.push_back(static_cast<char>(v));
            AppendDecimalByte(out.second, v);
            out.second.push_back(' ');
        }
        run = 0;
        value = 0;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (run < 3) value = value * 10 + static_cast<unsigned>(c - '0');
            ++run;
        } else {
            if (IsCodeEnd(c)) close();
            run = 0;
            value = 0;
        }
    }
    close();
    return out;
}

}  // namespace lettrix

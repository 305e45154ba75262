// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.h"

namespace lettrix {

Text DecimalText(std::uint64_t value) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Text out;
    out.reserve(static_cast<std::size_t>(n));
    while (n > 0) out.push_back(buf[--n]);
    return out;
}

Text VisibleText(TextView text) {
    Text out;
    out.reserve(text.size());
    for (char c : text) {
        const unsigned char b = Byte(c);
        if (b < 32 || b == 127) {
            out.push_back('^');
            out.push_back(b == 127 ? '?' : static_cast<char>(b + 64));
        } else if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            out += "U+";
            out += HexText(b, 4);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Text HexText(std::uint64_t value, int width) {
    static const char digits[] = "0123456789ABCDEF";
    char buf[24];
    int n = 0;
    do {
        buf[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n < width && n < 24) buf[n++] = '0';
    Text out;
    out.reserve(static_cast<std::size_t>(n));
    while (n > 0) out.push_back(buf[--n]);
    return out;
}

void AppendDecimalByte(Text& out, unsigned char value) {
    if (value >= 100) out.push_back(static_cast<char>('0' + value / 100));
    if (value >= 10) out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace lettrix

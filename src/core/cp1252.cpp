// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1252.h"

#include <array>

namespace lettrix {
namespace {

// Code points of bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Nothing here rejects surrogates or values above 0x10FFFF; the caller, Cp1252ToUtf8, passes only
// results of Cp1252ToUnicode, which yields neither. The lead byte carries the top bits and each
// following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

char UnicodeToCp1252(char32_t cp) {
    // 0x80 to 0x9F must not pass straight through, since those bytes mean other characters: code
    // point 0x81 is found in kHigh and keeps its number, but 0x80 is not there and ends as '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    if (cp == 0x1E9E) return '\xDF';  // the capital sharp s: Windows-1252 has only the small one
    return '?';
}

Text Utf8ToCp1252(std::string_view in) {
    Text out;
    // Each pass of the loop consumes at least one byte and appends exactly one, so the result
    // never outgrows the input.
    out.reserve(in.size());
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const unsigned char b = Byte(in[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this sequence length; anything lower is an overlong
        // form, such as C0 80 for 0.
        char32_t min = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            // The byte that breaks the sequence is not counted in j, so it is read again as the
            // start of the next character: E2 82 41 gives "?A".
            if (i + j >= n || (Byte(in[i + j]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (Byte(in[i + j]) & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra)) {  // truncated sequence
            out.push_back('?');
            i += j;
            continue;
        }
        i += j;
        // The sequence is complete here, so a bad value costs one '?' for all its bytes: the
        // surrogate ED A0 80 gives a single '?'.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            out.push_back('?');
        else
            out.push_back(UnicodeToCp1252(cp));
    }
    return out;
}

std::string Cp1252ToUtf8(TextView text) {
    std::string out;
    // Only an estimate: bytes from 0x80 up take two or three bytes in UTF-8, and the string grows
    // when there are many.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) AppendUtf8(out, Cp1252ToUnicode(Byte(c)));
    return out;
}

Text NormalizeLineBreaks(TextView text) {
    Text out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // The LF of a pair is skipped, or CR LF would count as two breaks; LF CR does give
            // two. A second run changes nothing.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace lettrix

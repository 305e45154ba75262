// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/text_file.h"

using namespace lettrix;

TEST(TextFile, Utf8OrWindows1252) {
    struct Case {
        std::string bytes;
        bool utf8;
        Text text;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"", true, ""},
        {"Gr\xC3\xBC\xC3\x9F"
         "e\n\xE2\x82\xAC",
         true,
         "Gr\xFC\xDF"
         "e\r\n\x80"},
        {"\xEF\xBB\xBFZ\xC3\xA4hler\r\n", true, "Z\xE4hler\r\n"},
        {"\xF0\x9F\x98\x80 \xE2\x98\x83", true, "? ?"},  // no Windows-1252 byte
        {"a\0b"s, true, "a\0b"s},
        // Not UTF-8: the bytes as Windows-1252.
        {"Gr\xFC\xDF"
         "e\r",
         false,
         "Gr\xFC\xDF"
         "e\r\n"},
        {"\xC3", false, "\xC3"},                          // cut off
        {"\xC0\xAF", false, "\xC0\xAF"},                  // overlong
        {"\xE0\x80\xAF", false, "\xE0\x80\xAF"},          // overlong
        {"\xED\xA0\x80", false, "\xED\xA0\x80"},          // surrogate
        {"\xF4\x90\x80\x80", false, "\xF4\x90\x80\x80"},  // above U+10FFFF
        {"\x80 x", false, "\x80 x"},                      // stray continuation byte
        {"\xE2\x82x", false, "\xE2\x82x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.bytes;
    }
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80"));  // U+10FFFF, U+D7FF, U+E000
}

namespace {

// The canonical UTF-8 form of a code point.
std::string Encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Literal check: the bytes are, piece by piece, the canonical encodings of
// scalar values (no surrogates, nothing above U+10FFFF).
bool SlowIsValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        bool matched = false;
        for (std::size_t length = 1; length <= 4 && !matched && at + length <= bytes.size(); ++length) {
            const auto lead = static_cast<unsigned char>(bytes[at]);
            char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t i = 1; i < length; ++i)
                cp = (cp << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
            if (Encode(cp) == bytes.substr(at, length)) {
                matched = true;
                at += length;
            }
        }
        if (!matched) return false;
    }
    return true;
}

}  // namespace

TEST(TextFile, ValidityMatchesTheLiteralCheck) {
    std::mt19937 rng(8);
    // Bytes around the boundaries of the lead and continuation ranges.
    const std::string pool = "a\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF";
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (std::size_t n = rng() % 6; n > 0; --n) bytes += pool[rng() % pool.size()];
        ASSERT_EQ(IsValidUtf8(bytes), SlowIsValidUtf8(bytes)) << testing::PrintToString(bytes);
    }
}

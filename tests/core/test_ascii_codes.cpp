// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "test_support.h"

#include <random>

#include "core/codes/ascii_codes.h"

using namespace lettrix;
using lettrix::test_support::RandomText;

namespace {

Text AllBytes() {
    Text t;
    for (int b = 0; b < 256; ++b) t.push_back(static_cast<char>(b));
    return t;
}

// The binary decoder's scan, position by position: P is the pane with one
// space appended, n its length; position i (1 to n - 1, step 1) starts a group
// when i + 8 <= n, the eight characters from i are "0"/"1" and the one at
// i + 8 is a space. Positions below are 1-based, as in that description.
TwoTexts SlowDecodeBinary(TextView pane) {
    const Text p = Text(pane) + ' ';
    const std::size_t n = p.size();
    auto at = [&](std::size_t position) { return p[position - 1]; };
    TwoTexts out;
    for (std::size_t i = 1; i <= n - 1; ++i) {
        if (i + 8 > n) continue;
        bool group = at(i + 8) == ' ';
        for (std::size_t j = 0; j < 8 && group; ++j) group = at(i + j) == '0' || at(i + j) == '1';
        if (!group) continue;
        int v = 0;
        for (std::size_t j = 0; j < 8; ++j)
            if (at(i + j) == '1') v += 1 << (7 - j);
        if (v != 0) out.first.push_back(static_cast<char>(v));
        out.second += std::to_string(v) + " ";
    }
    return out;
}

// The decimal decoder's rule, tested at every position: a run of one to three
// digits, not preceded by a digit, followed by a space, CR, LF or the end,
// with a value of at most 255.
TwoTexts SlowDecodeDecimal(TextView pane) {
    auto digit = [&](std::size_t k) { return pane[k] >= '0' && pane[k] <= '9'; };
    TwoTexts out;
    for (std::size_t start = 0; start < pane.size(); ++start) {
        if (start > 0 && digit(start - 1)) continue;
        for (std::size_t length = 1; length <= 3 && start + length <= pane.size(); ++length) {
            bool run = true;
            for (std::size_t k = start; k < start + length; ++k) run = run && digit(k);
            if (!run) break;
            const std::size_t end = start + length;
            const bool closed = end == pane.size() || pane[end] == ' ' || pane[end] == '\r' || pane[end] == '\n';
            if (!closed) continue;
            const int v = std::stoi(Text(pane.substr(start, length)));
            if (v > 255) break;
            if (v != 0) out.first.push_back(static_cast<char>(v));
            out.second += std::to_string(v) + " ";
        }
    }
    return out;
}

}  // namespace

TEST(AsciiListing, Examples) {
    struct Case {
        const char* text;
        const char* decimal;
        const char* hex;
    };
    const Case cases[] = {
        {"AB", "65 66 ", "41 42 "},   {"\xC4", "196 ", "C4 "}, {" ", "32 ", "20 "},
        {"\r\n", "13 10 ", "0D 0A "}, {"\x07", "7 ", "07 "},   {"", "", ""},
    };
    for (const auto& c : cases) {
        const TwoTexts out = AsciiListing(c.text, Text(c.text).size());
        EXPECT_EQ(out.first, c.decimal) << c.text;
        EXPECT_EQ(out.second, c.hex) << c.text;
    }
}

TEST(AsciiListing, EveryByteAndTheCountBound) {
    const Text all = AllBytes();
    Text decimal;
    Text hex;
    for (char c : all) {
        decimal += DecimalText(Byte(c)) + " ";
        hex += HexText(Byte(c), 2) + " ";
    }
    const TwoTexts out = AsciiListing(all, all.size());
    EXPECT_EQ(out.first, decimal);
    EXPECT_EQ(out.second, hex);
    EXPECT_EQ(AsciiColumn(all, all.size(), false), decimal);
    EXPECT_EQ(AsciiColumn(all, all.size(), true), hex);
    EXPECT_EQ(AsciiListing("ABC", 2).first, "65 66 ");
    EXPECT_EQ(AsciiColumn("ABC", 2, true), "41 42 ");
    const Text backing = "ABC";
    const TwoTexts beyond = AsciiListing(TextView(backing).substr(0, 1), 65535);
    EXPECT_EQ(beyond.first, "65 ");
    EXPECT_EQ(beyond.second, "41 ");
}

TEST(Binary, EncodeExamplesAndEveryByte) {
    EXPECT_EQ(EncodeBinary("A"), "01000001 ");
    EXPECT_EQ(EncodeBinary("AB"), "01000001 01000010 ");
    EXPECT_EQ(EncodeBinary("\xC4"), "11000100 ");
    EXPECT_EQ(EncodeBinary("\r\n"), "00001101 00001010 ");
    EXPECT_EQ(EncodeBinary(""), "");
    const Text all = AllBytes();
    const Text listing = EncodeBinary(all);
    ASSERT_EQ(listing.size(), 256u * 9);
    for (int v = 0; v < 256; ++v) {
        Text group;
        for (int bit = 7; bit >= 0; --bit) group += ((v >> bit) & 1) ? '1' : '0';
        EXPECT_EQ(listing.substr(static_cast<std::size_t>(v) * 9, 9), group + " ") << v;
    }
}

struct DecodeCase {
    const char* pane;
    const char* chars;
    const char* codes;
};

// Each case through the fast decoder and its literal scan.
template <std::size_t N>
void ExpectDecodes(const DecodeCase (&cases)[N], TwoTexts (*fast)(TextView), TwoTexts (*slow)(TextView)) {
    for (const DecodeCase& c : cases) {
        for (auto decode : {fast, slow}) {
            const TwoTexts out = decode(c.pane);
            EXPECT_EQ(out.first, c.chars) << c.pane;
            EXPECT_EQ(out.second, c.codes) << c.pane;
        }
    }
}

template <std::size_t N>
void ExpectSameAsSlow(std::mt19937& rng, const TextView (&alphabets)[N], unsigned maxLength, TwoTexts (*fast)(TextView),
                      TwoTexts (*slow)(TextView)) {
    for (TextView alphabet : alphabets) {
        for (int round = 0; round < 300; ++round) {
            const Text pane = RandomText(rng, alphabet, rng() % maxLength);
            const TwoTexts a = fast(pane);
            const TwoTexts b = slow(pane);
            ASSERT_EQ(a.first, b.first) << pane;
            ASSERT_EQ(a.second, b.second) << pane;
        }
    }
}

TEST(Binary, DecodeExamples) {
    const DecodeCase cases[] = {
        {"01000001 01000010", "AB", "65 66 "},
        {"0100000101000010", "B", "66 "},      // only the last eight digits
        {"01000001\r\n01000010", "B", "66 "},  // a line break does not close a group
        {"x01000001", "A", "65 "},             // nothing needed before a group
        {"00000000", "", "0 "},                // value 0 adds no character
        {"0100000 1000001 ", "", ""},          // seven digits
        {"23456789 ", "", ""},
        {"Hallo Welt", "", ""},
        {"", "", ""},
        {"11000100 ", "\xC4", "196 "},
        {"01000001  01000010 \r\n", "AB", "65 66 "},
        {"010000012 ", "", ""},
    };
    ExpectDecodes(cases, DecodeBinary, SlowDecodeBinary);
}

TEST(Binary, DecodeMatchesTheLiteralScanOnRandomTexts) {
    std::mt19937 rng(1145);
    const TextView alphabets[] = {"01 ", "0000000111 ", "01 \r\nx2", "1 "};
    ExpectSameAsSlow(rng, alphabets, 80, DecodeBinary, SlowDecodeBinary);
}

TEST(Binary, ListingDecodesBack) {
    Text text = AllBytes();
    const TwoTexts out = DecodeBinary(EncodeBinary(text));
    EXPECT_EQ(out.first, text.substr(1));  // byte 0 gives no character
    EXPECT_EQ(out.second, AsciiListing(text, text.size()).first);
}

TEST(Decimal, DecodeExamples) {
    const DecodeCase cases[] = {
        {"65 66 ", "AB", "65 66 "},
        {"65 66", "AB", "65 66 "},  // the end closes a code
        {"72 97\r\n108\n108 111 ", "Hallo", "72 97 108 108 111 "},
        {"196 ", "\xC4", "196 "},
        {"0 65 ", "A", "0 65 "},  // 0 adds no character
        {"065 ", "A", "65 "},
        {"256 1000 ", "", ""},  // out of range, too long
        {"6x 65.", "", ""},     // not followed by a space or line break
        {"x65 ", "A", "65 "},   // a non-digit may precede
        {"", "", ""},
        {"Hallo Welt", "", ""},
        {"  7\t 9 ", "\t", "9 "},
    };
    ExpectDecodes(cases, DecodeDecimal, SlowDecodeDecimal);
}

TEST(Decimal, DecodeMatchesTheRuleOnRandomTexts) {
    std::mt19937 rng(255);
    const TextView alphabets[] = {"0123456789 ", "12 \r\n", "2559 \rx", "0 1"};
    ExpectSameAsSlow(rng, alphabets, 40, DecodeDecimal, SlowDecodeDecimal);
}

TEST(Decimal, ListingDecodesBackOnOneOrSeveralLines) {
    std::mt19937 rng(99);
    Text text;
    for (int k = 0; k < 3000; ++k) text.push_back(static_cast<char>(1 + rng() % 255));
    Text listing = AsciiListing(text, text.size()).first;
    EXPECT_EQ(DecodeDecimal(listing).first, text);
    EXPECT_EQ(DecodeDecimal(listing).second, listing);
    // The same codes broken over lines (CR LF after every tenth code).
    Text lines;
    int codes = 0;
    for (char c : listing) {
        if (c == ' ' && ++codes % 10 == 0)
            lines += "\r\n";
        else
            lines += c;
    }
    EXPECT_EQ(DecodeDecimal(lines).first, text);
}

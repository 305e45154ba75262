// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/cp1252.h"
#include "core/utf8_input.h"
#include "test_support.h"

using namespace lettrix;

namespace {

// The literal conversion: drop a leading byte order mark, convert the whole
// input, then normalize the line breaks.
Text Reference(std::string_view utf8) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    return NormalizeLineBreaks(Utf8ToCp1252(utf8));
}

// The decoder fed `utf8` in pieces ending at `cuts`.
Text Pieces(std::string_view utf8, const std::vector<std::size_t>& cuts, Unmapped* record = nullptr,
            bool drop = false) {
    Utf8InputDecoder decoder(record, drop);
    Text out;
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        decoder.Feed(utf8.substr(at, cut - at), out);
        at = cut;
    }
    decoder.Feed(utf8.substr(at), out);
    decoder.Finish(out);
    return out;
}

// Bytes that make every kind of sequence: ASCII, line breaks, leads of two,
// three and four bytes, continuations, the byte order mark, bytes that are
// never valid, an overlong lead and a surrogate lead.
constexpr std::string_view kAlphabet =
    "aZ \r\n\r\n\xEF\xBB\xBF\xC3\xA4\x84\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC0\xED\xA0\xC2\x81\xF5";

}  // namespace

TEST(Utf8Input, ConvertsAsTheWholeConversionDoes) {
    struct Case {
        std::string utf8;
        Text expected;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"", ""},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF"
         "A",
         "A"},
        {"A\xEF\xBB\xBF", "A?"},  // only a leading mark is dropped
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "?"},
        {"\xEF\xBB", "?"},
        {"Stra\xC3\x9F"
         "e\n",
         "Stra\xDF"
         "e\r\n"},
        {"a\r\nb\rc\n\n", "a\r\nb\r\nc\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\xE2\x82\xAC\xE2\x82", "\x80?"},
        {"\xC3\n", "?\r\n"},
        {"\xF0\x9F\x98\x80", "?"},
        {"\xC0\x80\xED\xA0\x80", "??"},
        {"\x00\x7F"s, "\x00\x7F"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8Input(c.utf8), c.expected) << c.utf8;
        EXPECT_EQ(Reference(c.utf8), c.expected) << c.utf8;
    }
}

TEST(Utf8Input, PiecesConvertAsTheWholeOnRandomTexts) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        const Text utf8 = test_support::RandomText(rng, round % 4 == 0 ? "" : kAlphabet,
                                                   std::uniform_int_distribution<std::size_t>(0, 64)(rng));
        std::vector<std::size_t> cuts;
        std::uniform_int_distribution<std::size_t> step(0, 4);
        for (std::size_t at = step(rng); at <= utf8.size(); at += step(rng)) cuts.push_back(at);
        EXPECT_EQ(Pieces(utf8, cuts), Reference(utf8)) << testing::PrintToString(utf8);
    }
    // A long text, so that the converter's inner buffer fills several times.
    const Text utf8 = test_support::RandomText(rng, kAlphabet, 100000);
    EXPECT_EQ(Pieces(utf8, {1, 2, 3, 40000, 40001, 65536}), Reference(utf8));
}

// Characters without a Windows-1252 byte are counted, the first different
// ones named; left out, they leave the text as if they were not there.
TEST(Utf8Input, CountsOrLeavesOutTheCharactersWithoutAByte) {
    struct Case {
        std::string utf8;
        Text dropped;
        std::size_t count;
        std::vector<char32_t> named;
    };
    const Case cases[] = {
        {"A?B", "A?B", 0, {}},
        {"\xE1\xBA\x9E", "\xDF", 0, {}},  // the capital sharp s reads as the small one
        {"\xCE\xA9x\xCE\xA9\xF0\x9F\x98\x80", "x", 3, {0x3A9, 0x1F600}},
        {"\r\xCE\xA9\n", "\r\n\r\n", 1, {0x3A9}},  // still two line breaks
        {"a\xFF\xE2\x82", "a", 2, {0xFFFD}},       // malformed and cut off
        {"\xCE\x91\xCE\x92\xCE\x93\xCE\x94\xCE\x95\xCE\x96\xCE\x97\xCE\x98\xCE\x99",
         "",
         9,
         {0x391, 0x392, 0x393, 0x394, 0x395, 0x396, 0x397, 0x398}},
    };
    for (const auto& c : cases) {
        Unmapped counted;
        EXPECT_EQ(Pieces(c.utf8, {1, 2}, &counted), Reference(c.utf8)) << c.utf8;
        Unmapped dropped;
        EXPECT_EQ(Pieces(c.utf8, {1, 2}, &dropped, true), c.dropped) << c.utf8;
        for (const Unmapped& u : {counted, dropped}) {
            EXPECT_EQ(u.count, c.count) << c.utf8;
            EXPECT_EQ(std::vector<char32_t>(u.named.begin(), u.named.begin() + static_cast<long>(u.namedCount)),
                      c.named)
                << c.utf8;
            EXPECT_EQ(u.more, c.named.size() < 8 ? false : c.count > 8) << c.utf8;
        }
    }
    // Random texts in pieces: the left-out text is the whole conversion
    // without its '?', each of them counted (the alphabet has no '?').
    std::mt19937 rng(1983);
    for (int round = 0; round < 300; ++round) {
        const Text utf8 =
            test_support::RandomText(rng, kAlphabet, std::uniform_int_distribution<std::size_t>(0, 48)(rng));
        std::vector<std::size_t> cuts;
        for (std::size_t at = rng() % 5; at <= utf8.size(); at += rng() % 5) cuts.push_back(at);
        Text expected = Reference(utf8);
        const auto marks = static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '?'));
        expected.erase(std::remove(expected.begin(), expected.end(), '?'), expected.end());
        Unmapped dropped;
        EXPECT_EQ(Pieces(utf8, cuts, &dropped, true), expected) << testing::PrintToString(utf8);
        EXPECT_EQ(dropped.count, marks) << testing::PrintToString(utf8);
    }
}

TEST(Utf8Input, AppendsTheUtf8FormOfEveryByte) {
    std::mt19937 rng(7);
    const Text all = test_support::RandomText(rng, "", 5000);
    std::string out = "x";
    AppendCp1252AsUtf8(all, out);
    std::string expected = "x";
    expected += Cp1252ToUtf8(all);
    EXPECT_EQ(out, expected);
}

TEST(Utf8Input, AsciiCheckFindsAHighByteAnywhere) {
    EXPECT_TRUE(IsAscii(""));
    const Text plain(10000, 'a');
    EXPECT_TRUE(IsAscii(plain));
    for (std::size_t at : {0, 7, 8, 4095, 4096, 4100, 9999}) {
        Text t = plain;
        t[at] = '\x80';
        EXPECT_FALSE(IsAscii(t)) << at;
        EXPECT_FALSE(IsAscii(TextView(t).substr(at))) << at;
    }
}

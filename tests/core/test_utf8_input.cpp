// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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
Text Pieces(std::string_view utf8, const std::vector<std::size_t>& cuts) {
    Utf8InputDecoder decoder;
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

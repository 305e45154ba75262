// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/cp1252.h"
#include "core/text.h"

using namespace lettrix;

TEST(Cp1252, EveryByteRoundTripsThroughUnicodeAndUtf8) {
    Text all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(Byte(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b)))), b) << b;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    for (unsigned char undefinedByte : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Cp1252ToUnicode(undefinedByte), char32_t(undefinedByte));
}

TEST(Cp1252, Utf8WithoutAByteOrMalformedBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), "\x80");  // euro sign
    EXPECT_EQ(Utf8ToCp1252("Stra\xC3\x9F"
                           "e"),
              "Stra\xDF"
              "e");  // sharp s
    EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD"
                           "b"),
              "a?b");                                    // CJK character
    EXPECT_EQ(Utf8ToCp1252("a\xF0\x9F\x98\x80"), "a?");  // emoji
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");                          // invalid lead byte
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");    // truncated
    EXPECT_EQ(Utf8ToCp1252("\xC0\x80"), "?");  // overlong NUL
}

TEST(Text, LineBreaksBecomeCrLf) {
    EXPECT_EQ(NormalizeLineBreaks("a\nb\r\nc\rd\r"), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(NormalizeLineBreaks("\r\r\n\n"), "\r\n\r\n\r\n");
}

TEST(Text, NumberTexts) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(65535), "65535");
    EXPECT_EQ(HexText(7, 2), "07");
    EXPECT_EQ(HexText(196, 2), "C4");
    EXPECT_EQ(HexText(0x1ABC, 2), "1ABC");
    Text t;
    for (unsigned char v : {0, 9, 10, 99, 100, 255}) {
        AppendDecimalByte(t, v);
        t += ' ';
    }
    EXPECT_EQ(t, "0 9 10 99 100 255 ");
}

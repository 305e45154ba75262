// SPDX-License-Identifier: GPL-3.0-or-later
// The decoders of written codes (teleprinter groups, spelling words, Morse,
// Braille dots) and the Morse and Braille encoders: examples, a literal slow
// oracle for each decoder compared on seeded random texts, and the round
// trips over each code's alphabet.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "core/codes/braille.h"
#include "core/codes/morse.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/graphic/signal_tables.h"
#include "test_support.h"

using namespace lettrix;
using test_support::RandomText;

namespace {

constexpr TeleprinterCode kCodes[] = {TeleprinterCode::Ccitt2, TeleprinterCode::Ccitt2Mirrored,
                                      TeleprinterCode::Ccitt1};

// ---- Oracles: cut at the separators, then find the token by trying every
// character's code in turn.

struct Token {
    Text text;
    bool lineBreak = false;
};

std::vector<Token> Tokens(TextView text, TextView separators) {
    std::vector<Token> tokens;
    Text current;
    for (char c : text) {
        const bool lineBreak = c == '\r' || c == '\n';
        if (lineBreak || separators.find(c) != TextView::npos) {
            if (!current.empty()) tokens.push_back({current});
            current.clear();
            if (lineBreak) tokens.push_back({Text(1, c), true});
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) tokens.push_back({current});
    return tokens;
}

// Decodes token by token: find(token) gives its character or nothing, and
// a token without one is kept between brackets.
template <class Find>
DecodedText SlowDecode(TextView text, TextView separators, Find find) {
    DecodedText out;
    for (const Token& t : Tokens(text, separators)) {
        if (t.lineBreak) {
            out.text += t.text;
            continue;
        }
        if (const std::optional<char> found = find(t.text)) {
            out.text.push_back(*found);
            ++out.known;
        } else {
            out.text += "[" + t.text + "]";
            ++out.unknown;
        }
    }
    return out;
}

DecodedText SlowTeleprinter(TextView text, TeleprinterCode code) {
    return SlowDecode(text, " \t", [code](const Text& token) {
        // Letters before digits and the space: CCITT-1 gives letters.
        std::optional<char> found;
        for (TextView set : {TextView("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), TextView(" 0123456789")})
            for (char c : set)
                if (!found && TeleprinterGroup(code, c) == token) found = c;
        return found;
    });
}

Text Upper(TextView word) {
    Text u;
    for (char c : word) {
        const auto b = static_cast<unsigned char>(c);
        u.push_back((b >= 'a' && b <= 'z') || (b >= 0xE0 && b != 0xF7 && b != 0xFF) ? static_cast<char>(b - 32) : c);
    }
    return u;
}

DecodedText SlowSpelling(TextView text) {
    return SlowDecode(text, " \t,", [](const Text& token) {
        std::optional<char> found;
        for (char c = 'A'; c <= 'Z'; ++c) {
            const SpellingWords w = SpellingWordsOf(c);
            if (Upper(token) + " " == w.international || Upper(token) + " " == w.german) found = c;
        }
        return found;
    });
}

DecodedText SlowMorse(TextView text) {
    return SlowDecode(text, " \t", [](const Text& token) -> std::optional<char> {
        if (token == "/") return ' ';
        Text plain;
        for (char c : token) plain += (c == '\xB7') ? '.' : (c == '_' || c == '\x96') ? '-' : c;
        std::optional<char> found;
        for (int b = 0; b < 256; ++b)
            if (!found && !signal_codes::MorseCode(static_cast<char>(b)).empty() &&
                signal_codes::MorseCode(static_cast<char>(b)) == plain)
                found = static_cast<char>(b);
        return found;
    });
}

}  // namespace

// ---- Teleprinter

TEST(TeleprinterDecode, Examples) {
    struct Case {
        TeleprinterCode code;
        TextView input;
        TextView text;
        std::size_t unknown;
    };
    const Case cases[] = {
        {TeleprinterCode::Ccitt2, "00101 11000 01001 01001 00011 00100 11001 10000 01001 00001 ", "HALLO WELT", 0},
        {TeleprinterCode::Ccitt2Mirrored, "10100 00011\r\n10010", "HA\r\nL", 0},
        // CCITT-1: the digits' groups are letters; 00000 is no group.
        {TeleprinterCode::Ccitt1, "00100 01001 00000 10000 0010", "AB[00000] [0010]", 2},
        {TeleprinterCode::Ccitt2, "\t11000\t\t110001 1100x", "A[110001][1100x]", 2},
        {TeleprinterCode::Ccitt2, "", "", 0},
    };
    for (const Case& c : cases) {
        const DecodedText d = DecodeTeleprinter(c.input, c.code);
        EXPECT_EQ(d.text, c.text) << c.input;
        EXPECT_EQ(d.unknown, c.unknown) << c.input;
    }
}

TEST(TeleprinterDecode, MatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(20261215);
    for (TeleprinterCode code : kCodes) {
        for (int round = 0; round < 200; ++round) {
            // Groups, broken groups and separators.
            const Text noise = RandomText(rng, "01 \r\n\t0101x", 1 + rng() % 80);
            const DecodedText fast = DecodeTeleprinter(noise, code), slow = SlowTeleprinter(noise, code);
            ASSERT_EQ(fast.text, slow.text) << noise;
            ASSERT_EQ(fast.known, slow.known);
            ASSERT_EQ(fast.unknown, slow.unknown);
            const TextView alphabet = code == TeleprinterCode::Ccitt1 ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789"
                                                                      : "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
            const Text text = RandomText(rng, alphabet, rng() % 60);
            const Text groups = EncodeTeleprinter(text, text.size(), code);
            const DecodedText back = DecodeTeleprinter(groups, code);
            // Decoding gives a text with the same groups (CCITT-1 digits come back as letters).
            ASSERT_EQ(EncodeTeleprinter(back.text, back.text.size(), code), groups);
            if (code != TeleprinterCode::Ccitt1) {
                ASSERT_EQ(back.text, text);
            }
            ASSERT_EQ(back.unknown, 0u);
        }
    }
}

// ---- Spelling

TEST(SpellingDecode, Examples) {
    const DecodedText d = DecodeSpelling("alpha,Berta  C\xE4sar\r\nVICTOR x-ray Zeppelin, Bravo");
    EXPECT_EQ(d.text, "ABC\r\nVXZ[Bravo]");
    EXPECT_EQ(d.known, 6u);
    EXPECT_EQ(d.unknown, 1u);
    EXPECT_EQ(DecodeSpelling(",, \t").known, 0u);
    EXPECT_EQ(DecodeSpelling("ALPHAS ALPH ANTONIUS").text, "[ALPHAS][ALPH][ANTONIUS]");
}

TEST(SpellingDecode, MatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(7);
    std::vector<Text> words = {"Tango", "xyz", "C\xC4SAR", "caesar", "", "\xE4", "Ypsilon", "ullrich"};
    for (char c = 'A'; c <= 'Z'; ++c) {
        words.emplace_back(SpellingWordsOf(c).international);
        words.emplace_back(SpellingWordsOf(c).german);
    }
    for (int round = 0; round < 300; ++round) {
        Text input;
        for (std::size_t n = rng() % 12; n > 0; --n) {
            input += words[rng() % words.size()];
            input += RandomText(rng, " ,\t\r\n", 1 + rng() % 2);
        }
        const DecodedText fast = DecodeSpelling(input), slow = SlowSpelling(input);
        ASSERT_EQ(fast.text, slow.text) << input;
        ASSERT_EQ(fast.known, slow.known);
        ASSERT_EQ(fast.unknown, slow.unknown);
        const Text text = RandomText(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", rng() % 40);
        const TwoTexts spelled = SpellText(text, text.size());
        ASSERT_EQ(DecodeSpelling(spelled.first).text, text);
        ASSERT_EQ(DecodeSpelling(spelled.second).text, text);
    }
}

// ---- Morse

TEST(Morse, EncodeAndDecodeExamples) {
    EXPECT_EQ(EncodeMorse("SOS da"), "... --- ... / -.. .- ");
    EXPECT_EQ(EncodeMorse("1,\r\n;\xC4?"), ".---- --..-- \r\n-.-.-. ");
    const DecodedText d = DecodeMorse("\xB7\xB7\xB7 ___ \x96-- / ........ .-.-\r\n-.-.-.");
    EXPECT_EQ(d.text, "SOO [........][.-.-]\r\n;");
    EXPECT_EQ(d.unknown, 2u);
    EXPECT_EQ(DecodeMorse(" \t").known, 0u);
}

TEST(Morse, DecodeMatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(42);
    const TextView alphabet = signal_codes::kSignalCharacters;
    for (int round = 0; round < 300; ++round) {
        const Text noise = RandomText(rng, ".-.-\xB7_\x96 / \r\nx", rng() % 60);
        const DecodedText fast = DecodeMorse(noise), slow = SlowMorse(noise);
        ASSERT_EQ(fast.text, slow.text) << noise;
        ASSERT_EQ(fast.known, slow.known);
        ASSERT_EQ(fast.unknown, slow.unknown);
        const Text text = RandomText(rng, alphabet, rng() % 60);
        const DecodedText back = DecodeMorse(EncodeMorse(text));
        ASSERT_EQ(back.text, text);
        ASSERT_EQ(back.unknown, 0u);
    }
}

// ---- Braille

TEST(Braille, EncodeAndDecodeExamples) {
    EXPECT_EQ(EncodeBrailleDots("AB 1"), "1 12 / 3456 1 ");
    EXPECT_EQ(EncodeBrailleDots("d.,;-(/)\r\n0"), "145 3 2 23 36 2356 5 2 2356 \r\n3456 245 ");
    struct Case {
        TextView input;
        TextView text;
        std::size_t unknown;
    };
    const Case cases[] = {
        {"145 3 2 23 36 2356 5 2 2356 \r\n3456 245", "D.,;-(/)\r\n0", 0},
        {"541 21", "DB", 0},  // dots in any order
        {"2356 1 2356 / 2356", "(A) (", 0},
        // A number sign needs a cell of A-J, dot 5 needs dots 2 after it.
        {"3456 13 3456 / 5 1 3456", "[3456]K[3456] [5]A[3456]", 4},
        {"7 11 1234567 0", "[7][11][1234567][0]", 4},
    };
    for (const Case& c : cases) {
        const DecodedText d = DecodeBraille(c.input);
        EXPECT_EQ(d.text, c.text) << c.input;
        EXPECT_EQ(d.unknown, c.unknown) << c.input;
    }
}

TEST(Braille, UnicodeCells) {
    // U+2801 A, U+2803 B, U+283C number sign.
    EXPECT_EQ(EncodeBrailleUnicode("AB 1\r\n"), "\xE2\xA0\x81\xE2\xA0\x83 \xE2\xA0\xBC\xE2\xA0\x81\n");
    EXPECT_EQ(BrailleCellsToDots("\xE2\xA0\x81\xE2\xA0\x83\xE2\xA0\x80x \xE2\xA0\x81  y"), " 1  12  / x /  1  /  / y");
    EXPECT_EQ(BrailleCellsToDots("1 12 / 3"), "1 12 / 3");  // dot numbers stay as they are
    for (TextView text : {TextView("HALLO WELT 2026."), TextView("A-B;(C)/D,")}) {
        EXPECT_EQ(DecodeBraille(BrailleCellsToDots(EncodeBrailleUnicode(text))).text, text);
    }
}

// Braille has one cell for both parentheses, so the round trip is checked as
// encode(decode(encode(t))) == encode(t), and exactly on the other signs.
TEST(Braille, RoundTrips) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        const Text text = RandomText(rng, signal_codes::kSignalCharacters, rng() % 60);
        const Text dots = EncodeBrailleDots(text);
        const DecodedText back = DecodeBraille(dots);
        ASSERT_EQ(back.unknown, 0u);
        ASSERT_EQ(EncodeBrailleDots(back.text), dots) << text;
        const Text plain = RandomText(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/;", rng() % 60);
        ASSERT_EQ(DecodeBraille(EncodeBrailleDots(plain)).text, plain);
        ASSERT_EQ(DecodeBraille(BrailleCellsToDots(EncodeBrailleUnicode(plain))).text, plain);
    }
}

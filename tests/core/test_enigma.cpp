// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/prep/enigma.h"
#include "test_support.h"

using namespace lettrix;

namespace {

// The preparation scan exactly as the program describes it: 1-based
// position, characters deleted and inserted inside the string, a copy of the
// whole text reported after every step. Quadratic; the reference for the
// fast scan.
Text LiteralEnigma(Text t, std::vector<Text>* steps) {
    std::size_t i = 1;
    while (i <= t.size()) {
        t[i - 1] = UpCase(t[i - 1]);
        const unsigned char c = Byte(t[i - 1]);
        if (!InEnigmaCharacterSet(c)) {
            t.erase(i - 1, 1);
        } else {
            const EnigmaRule rule = EnigmaRuleFor(c);
            switch (rule.kind) {
                case EnigmaRule::Space:
                    t.erase(i - 1, 1);
                    if (!(i > 1 && t[i - 2] == 'X')) {
                        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i - 1), 'X');
                        i += 1;
                    }
                    break;
                case EnigmaRule::LetterC:
                    if (i + 1 <= t.size() && JoinsEnigmaC(Byte(t[i]))) {
                        t.erase(i - 1, 2);
                        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i - 1), 'Q');
                    }
                    i += 1;
                    break;
                case EnigmaRule::Replaced:
                    t.erase(i - 1, 1);
                    t.insert(i - 1, Text(rule.replacement));
                    i += rule.replacement.size();
                    break;
                case EnigmaRule::Stays: i += 1; break;
                case EnigmaRule::Deleted: ADD_FAILURE() << "a byte of the set has no rule: " << int(c); return t;
            }
        }
        if (steps) steps->push_back(t);
    }
    return t;
}

void ExpectSameAsLiteral(const Text& input) {
    std::vector<Text> literalSteps;
    const Text expected = LiteralEnigma(input, &literalSteps);
    test_support::StepRecorder fast;
    const Text result = PrepareEnigmaText(input, fast.observer());
    ASSERT_EQ(result, expected) << "input [" << input << "]";
    ASSERT_EQ(fast.steps, literalSteps) << "input [" << input << "]";
    ASSERT_EQ(PrepareEnigmaText(input), expected);
}

struct Example {
    const char* input;
    const char* prepared;
};

// "\r\n" is a line break of the pane.
const Example kExamples[] = {
    {"Wo bist du?", "WOXBISTXDUXFRAQX"},
    {"Ich bin 17.", "IQXBINXEINSXSIEBENXXSTOPX"},
    {"Was? Ja", "WASXFRAQXJA"},
    {"Zw\xF6lf 12:30 Uhr", "ZWOELFXEINSXZWOXXDOPPELPKTXDREIXNULLXUHR"},
    {"Ja: nein; (gut)", "JAXDOPPELPKTXNEINXSEMIKOLONXXKLAMXGUTXKLAMX"},
    {"Gr\xFC\xDF"
     "e",
     "GRUESZE"},
    {"a, b", "AXKOMAXB"},
    {"Box 1", "BOXEINSX"},
    {"BACH", "BAQ"},
    {"ck", "Q"},
    {"C-H", "CH"},
    {"Hallo Welt!", "HALLOXWELT"},
    {" A", "XA"},
    {"A   B", "AXB"},
    {"A\r\nB", "AB"},
    {"0123456789", "NULLXEINSXZWOXDREIXVIERXFUENFXSEQSXSIEBENXAQTXNEUNX"},
    {"\xC4\xE4\xD6\xF6\xDC\xFC\xDF", "AEAEOEOEUEUESZ"},
    {"cH Ck CX C", "QXQXCXC"},
    {"CCH", "CQ"},
    {"Xylophon", "XYLOPHON"},
    {"\xE9t\xE9", "T"},
    {"\r\n-!/\"\t", ""},
};

}  // namespace

TEST(Enigma, Examples) {
    for (const Example& e : kExamples) {
        EXPECT_EQ(PrepareEnigmaText(e.input), e.prepared) << "input [" << e.input << "]";
        ExpectSameAsLiteral(e.input);
    }
}

TEST(Enigma, CharacterSetHas51Bytes) {
    int count = 0;
    for (int b = 0; b < 256; ++b) count += InEnigmaCharacterSet(static_cast<unsigned char>(b));
    EXPECT_EQ(count, 51);
    for (unsigned char b : {'a', 'z', '\r', '\n', '-', '!', '/', '\x00', '\xE9', '\xFF'})
        EXPECT_FALSE(InEnigmaCharacterSet(b)) << int(b);
}

TEST(Enigma, StepsOfEmptyAndVanishingTexts) {
    int reports = 0;
    EXPECT_EQ(PrepareEnigmaText("", [&](const StepView&) { ++reports; }), "");
    EXPECT_EQ(reports, 0) << "an empty text takes no step";
    std::vector<Text> steps;
    EXPECT_EQ(PrepareEnigmaText("!\r\n", [&](const StepView& v) { steps.push_back(v.render()); }), "");
    EXPECT_EQ(steps, (std::vector<Text>{"\r\n", "\n", ""}));
}

// Random texts drawn mostly from the bytes the rules name: final text and
// every intermediate text against the literal scan.
TEST(Enigma, MatchesLiteralScanOnRandomTexts) {
    const std::string alphabet = "abcdehkxyzABCDEHKXYZ"
                                 "cccCCChhhHHkkKKK     xxXX"
                                 "0123456789()()(),.?:;,.?:;"
                                 "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xDF"
                                 "\r\n\r\n-!/\t\xE9\x01\xFF";
    std::mt19937 rng(20261216);
    for (int round = 0; round < 2000; ++round) {
        // Every tenth text is drawn from all bytes; the last hundred are longer.
        const Text t = test_support::RandomText(rng, round % 10 == 0 ? TextView() : TextView(alphabet),
                                                rng() % (round < 1900 ? 41 : 401));
        ExpectSameAsLiteral(t);
        if (HasFatalFailure()) return;
    }
}

TEST(Enigma, LongRandomTextGivesCapitalsOnly) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> anyByte(0, 255);
    Text t;
    for (int i = 0; i < 20000; ++i) t.push_back(static_cast<char>(anyByte(rng)));
    const Text r = PrepareEnigmaText(t);
    for (char c : r) ASSERT_TRUE(c >= 'A' && c <= 'Z') << int(Byte(c));
    std::size_t steps = 0;
    EXPECT_EQ(PrepareEnigmaText(t, [&](const StepView&) { ++steps; }), r);
    EXPECT_LE(steps, t.size());
}

// Pieces cut at random points, down to single bytes and empty pieces, with
// C and its h/k and runs of spaces falling on the cuts.
TEST(Enigma, PiecesGiveTheWholeResult) {
    std::mt19937 rng(20261217);
    for (int round = 0; round < 500; ++round) {
        const Text t = test_support::RandomText(rng, round % 10 == 0 ? "" : "cChHkK  xX.1\xE4\r", rng() % 60);
        std::uniform_int_distribution<std::size_t> step(0, 3);
        EnigmaScanner scanner;
        Text out = "@";
        for (std::size_t at = 0; at < t.size();) {
            const std::size_t length = std::min(step(rng), t.size() - at);
            scanner.Feed(TextView(t).substr(at, length), out);
            at += length;
        }
        scanner.Finish(out);
        ASSERT_EQ(out[0], '@');
        ASSERT_EQ(out.substr(1), PrepareEnigmaText(t)) << t;
    }
}

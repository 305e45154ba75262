// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/prep/cleaning.h"
#include "test_support.h"

using namespace lettrix;

namespace {

// The cleaning scan exactly as the program describes it: 1-based position,
// characters deleted and inserted inside the string, a copy of the whole
// text reported after every step. Quadratic; the reference for the fast scan.
Text LiteralClean(Text t, int mode, bool sharpS, std::vector<Text>* steps) {
    if (t.empty()) return t;
    long p = 1;
    for (;;) {
        t[p - 1] = UpCase(t[p - 1]);
        bool removed = false;
        if (!InCleaningCharacterSet(Byte(t[p - 1]))) {
            t.erase(static_cast<std::size_t>(p - 1), 1);
            removed = true;
        }
        if (t.empty()) {
            if (steps) steps->push_back(t);
            return t;
        }
        if (p <= static_cast<long>(t.size())) {
            const CleaningRule rule = CleaningRuleFor(Byte(t[p - 1]), mode, sharpS);
            if (rule.kind == CleaningRule::Removed) {
                t.erase(static_cast<std::size_t>(p - 1), 1);
                p -= 1;
            } else if (rule.kind == CleaningRule::Replaced) {
                t.erase(static_cast<std::size_t>(p - 1), 1);
                t.insert(static_cast<std::size_t>(p - 1), Text(rule.replacement));
                p += static_cast<long>(rule.replacement.size()) - 1;
            }
        }
        if (!removed) p += 1;
        if (p < 1) p = 1;
        if (steps) steps->push_back(t);
        if (p > static_cast<long>(t.size())) return t;
    }
}

void ExpectSameAsLiteral(const Text& input, int mode, bool sharpS) {
    std::vector<Text> literalSteps;
    const Text expected = LiteralClean(input, mode, sharpS, &literalSteps);
    test_support::StepRecorder fast;
    const Text result = CleanInputText(input, mode, sharpS, fast.observer());
    ASSERT_EQ(result, expected) << "mode " << mode << " input [" << input << "]";
    ASSERT_EQ(fast.steps, literalSteps) << "mode " << mode << " input [" << input << "]";
    ASSERT_EQ(CleanInputText(input, mode, sharpS), expected);
}

struct Example {
    const char* input;
    int mode;
    const char* cleaned;
};

// The worked examples of the cleaning; "\r\n" is a line break of the pane.
const Example kExamples[] = {
    {"Ja! Nein", 0, "JANEIN"},
    {"Ja! Nein", 3, "JANEIN"},
    {"Ja! Nein", 4, "JAXNEIN"},
    {"Ja! Nein", 7, "JA NEIN"},
    {"Ja! Nein", 8, "IANEIN"},
    {"a1b 2c", 0, "AEINSBZWEIC"},
    {"a1b 2c", 1, "A1B2C"},
    {"a1b 2c", 3, "AEINS/B/ZWEI/C"},
    {"a1b 2c", 4, "AEINSXBXZWEIXC"},
    {"a1b 2c", 5, "A1B 2C"},
    {"a1b 2c", 6, "AEINS B ZWEI C"},
    {"A-B,C.D(E)F;G", 0, "ABCDEFG"},
    {"A-B,C.D(E)F;G", 2, "ABC.DEFG"},
    {"A-B,C.D(E)F;G", 3, "A/B/C.DEFG"},
    {"A-B,C.D(E)F;G", 4, "ABCXDEFG"},
    {"A-B,C.D(E)F;G", 5, "A-BC.D(E)F;G"},
    {"A-B,C.D(E)F;G", 7, "A,B,C.DEFG"},
    {"\xE4\xF6\xFC \xC4\xD6\xDC", 3, "AEOEUE/AEOEUE"},
    {"12345", 3, "EINS/ZWEI/DREI/VIER/FUENF/"},
    {"12345", 7, "EINS ZWEI DREI VIER FUENF "},
    {"Hallo Welt\r\nZweite Zeile", 0, "HALLOWELTZWEITEZEILE"},
    {"Hallo Welt\r\nZweite Zeile", 3, "HALLO/WELT ZWEITE/ZEILE"},
    {"Hallo Welt\r\nZweite Zeile", 4, "HALLOXWELT ZWEITEXZEILE"},
    {"Hallo Welt\r\nZweite Zeile", 7, "HALLO WELT ZWEITE ZEILE"},
    {"AB\r\n1C", 0, "ABEINSC"},
    {"AB\r\n1C", 3, "AB EINSC"},
    {"AB\r\n1C", 4, "AB EINSXC"},
    {"AB\r\n1C", 7, "AB EINS C"},
    {"\r\n X", 0, "X"},
    // A line break in modes 5 and 6 becomes a space.
    {"Hallo\r\nWelt", 5, "HALLO WELT"},
    {"Hallo\r\nWelt", 6, "HALLO WELT"},
    {"jaja", 2, "JAJA"},
};

}  // namespace

TEST(Cleaning, WorkedExamples) {
    for (const Example& e : kExamples) {
        EXPECT_EQ(CleanInputText(e.input, e.mode, false), e.cleaned) << "input [" << e.input << "] mode " << e.mode;
        ExpectSameAsLiteral(e.input, e.mode, false);
    }
}

TEST(Cleaning, SharpSAndTextsThatVanishInEveryMode) {
    for (int mode = 0; mode < kCleaningModeCount; ++mode) {
        EXPECT_EQ(CleanInputText("Stra\xDF"
                                 "e",
                                 mode, false),
                  "STRASZE")
            << mode;
        EXPECT_EQ(CleanInputText("Stra\xDF"
                                 "e",
                                 mode, true),
                  "STRASSE")
            << mode;
        int reports = 0;
        EXPECT_EQ(CleanInputText("!?", mode, false,
                                 [&](const StepView& v) {
                                     ++reports;
                                     EXPECT_EQ(v.length(), v.render().size());
                                 }),
                  "");
        EXPECT_GE(reports, 1);
        reports = 0;
        EXPECT_EQ(CleanInputText("", mode, false, [&](const StepView&) { ++reports; }), "");
        EXPECT_EQ(reports, 0) << "an empty text takes no step";
    }
}

TEST(Cleaning, LowerCaseAndJ) {
    EXPECT_EQ(CleanInputText("jens und julia", 0, false), "JENSUNDJULIA");
    EXPECT_EQ(CleanInputText("jens und julia", 8, false), "IENSUNDIULIA");
    EXPECT_EQ(CleanInputText("!j!J", 8, false), "II");
}

// Random texts drawn mostly from the bytes the rules name, over every mode
// and both sharp-s settings: final text and every intermediate text.
TEST(Cleaning, MatchesLiteralScanOnRandomTexts) {
    const std::string alphabet =
        "abcjxyzABCJXYZ0123456789   \r\n\r\n.,-();/!?:\"'\t\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE9\x01\xFF";
    std::mt19937 rng(20261215);
    for (int round = 0; round < 600; ++round) {
        // Every tenth text is drawn from all bytes.
        const Text t = test_support::RandomText(rng, round % 10 == 0 ? TextView() : TextView(alphabet), rng() % 41);
        for (int mode = 0; mode < kCleaningModeCount; ++mode) {
            ExpectSameAsLiteral(t, mode, false);
            ExpectSameAsLiteral(t, mode, true);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(Cleaning, ResultIsOneLineOfTheCleaningSet) {
    std::mt19937 rng(7);
    const Text t = test_support::RandomText(rng, {}, 5000);
    for (int mode = 0; mode < kCleaningModeCount; ++mode) {
        const Text r = CleanInputText(t, mode, false);
        for (char c : r) {
            EXPECT_NE(c, '\r');
            EXPECT_NE(c, '\n');
            EXPECT_TRUE(InCleaningCharacterSet(Byte(c)) || (mode == 3 && c == '/')) << int(Byte(c));
        }
    }
}

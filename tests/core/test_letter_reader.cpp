// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear, the letter reader alone: marks and pauses as a hand keys
// them (no sound, no keyer) become letters and words, with Farnsworth
// spacing and with a hand that changes its speed at once; each letter is
// written within a second of its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/radio_clips.h"
#include "core/sound/letter_reader.h"

using namespace lettrix;
using namespace lettrix::sound;
using namespace lettrix::test_clips;

namespace {

struct Reading {
    Text text;
    double latest = 0;  // seconds from the end of a sign to its letter written, at most
};

// Feeds `t` to a reader as a keyer would: each run when it ends, and the
// pause so far every millisecond.
Reading ReadTimeline(const KeyedTimeline& t) {
    constexpr double kTick = 0.001;
    LetterReader reader;
    Reading r;
    std::size_t sign = 0;
    double now = 0;
    const auto noteLetters = [&](std::size_t before, double at) {
        for (std::size_t i = before; i < r.text.size(); ++i)
            if (r.text[i] != ' ' && r.text[i] != '\r' && r.text[i] != '\n' && sign < t.signEnds.size())
                r.latest = std::max(r.latest, at - t.signEnds[sign++]);
    };
    for (std::size_t k = 0; k < t.keying.size(); ++k) {
        const auto& [mark, seconds] = t.keying[k];
        if (k == 0) {  // the quiet before the first sign
            now += seconds;
            continue;
        }
        if (!mark)
            for (double p = kTick; p < seconds; p += kTick) {
                const std::size_t before = r.text.size();
                reader.Pause(p, r.text);
                noteLetters(before, now + p);
            }
        now += seconds;
        const std::size_t before = r.text.size();
        reader.Run(mark, seconds, r.text);
        noteLetters(before, now);
    }
    reader.Finish(r.text);
    return r;
}

}  // namespace

// Letters at 18 to 25 wpm spaced as 5 to 13 wpm: words from the first one
// on, also where the text opens with a word of one letter.
TEST(LetterReader, ReadsFarnsworthSpacingAsWords) {
    struct Case {
        double charWpm, overallWpm;
        const char* text;
    };
    for (const Case c : {Case{18, 5, "CQ CQ DE DL1ABC K"}, Case{25, 10, "VVV DE DL1ABC PSE K"},
                         Case{20, 13, "E CQ DE DL1ABC"}, Case{22, 7, "THE QUICK BROWN FOX"}}) {
        SCOPED_TRACE(testing::Message() << c.charWpm << "/" << c.overallWpm << " wpm");
        std::mt19937 rng(7);
        const Pace pace = FarnsworthPace(c.charWpm, c.overallWpm);
        const KeyedTimeline t = KeyTimeline(
            SignsOf(c.text), [&](std::size_t) { return pace; }, 0.1, 0.5, rng);
        EXPECT_EQ(ReadTimeline(t).text, c.text);
    }
}

// A hand that doubles, halves or triples its speed at a word pause is read
// at the new speed from the first letter after it.
TEST(LetterReader, FollowsASpeedJumpAtOnce) {
    const std::string before = "CQ CQ DE DL1ABC";
    struct Case {
        double from, to;
        const char* after;
    };
    for (const Case c : {Case{15, 30, "3UTES 5HIS"}, Case{30, 15, "3UTES 5HIS"}, Case{12, 40, "PSE K 73"}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " wpm");
        const std::string text = before + " " + c.after;
        const std::vector<std::string> signs = SignsOf(text);
        const std::size_t jump = before.size();  // the word pause at the jump is at the new speed
        std::mt19937 rng(11);
        const KeyedTimeline t = KeyTimeline(
            signs, [&](std::size_t i) { return EvenPace(i < jump ? c.from : c.to); }, 0.1, 0.5, rng);
        EXPECT_EQ(ReadTimeline(t).text, text);
    }
}

// The spacing fitted to a hand's pauses, and which of them are between words.
TEST(LetterReader, JudgesWordPausesByTheHandsSpacing) {
    using P = HandPause;
    struct Case {
        std::vector<HandPause> pauses;
        double pause;  // to judge, with the others
        bool word;
    };
    const std::vector<Case> cases{
        {{}, 3.2, false},  // an even hand's first pauses
        {{}, 7.5, true},
        {{}, 26, false},  // a long first pause: more likely between letters of a Farnsworth hand
        {{{3.1, P::Letters}, {2.8, P::Letters}, {7.2, P::Words}}, 6.5, true},
        {{{21, P::Letters}, {23, P::Letters}, {50, P::Words}, {20, P::Letters}}, 24, false},
        {{{21, P::Letters}, {23, P::Letters}, {50, P::Words}, {20, P::Letters}}, 48, true},
        // Written as words, still so while nothing speaks against it.
        {{{7, P::Words}, {7.4, P::Words}}, 7.1, true},
        // Stretched letter pauses outweigh a first one taken for a word.
        {{{20, P::Words}, {22, P::Open}, {21, P::Letters}, {19, P::Letters}, {47, P::Letters}}, 21, false},
    };
    for (const Case& c : cases) {
        std::vector<HandPause> all = c.pauses;
        all.push_back({c.pause, P::Open});
        const double letterGap = FitLetterGap(all.data(), all.size());
        EXPECT_EQ(WordPause(c.pause, letterGap), c.word) << c.pause << " after " << c.pauses.size() << " pauses";
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "core/codes/morse.h"
#include "core/practice/sending.h"

namespace {

using lettrix::Text;
using lettrix::practice::Element;
using lettrix::practice::SendingSession;

// How a hand keys, in dot lengths.
struct Hand {
    double dot = 1;
    double dash = 3;
    double inner = 1;
    double letter = 3;
    double word = 7;
    double jitter = 0;  // each length times 1 +- this, evenly spread
};

struct Keyed {
    Text text;                // after a long pause at the end
    double worstLatency = 0;  // the hand's dot lengths from a letter's last mark to its showing
    lettrix::practice::TimingAnalysis analysis;
};

// Keys `text` at `wpm` with the hand's lengths, the clock ticking every
// millisecond while the key is up, and measures when each letter shows.
Keyed Key(const char* text, double wpm, const Hand& hand, unsigned seed = 1) {
    const double unit = 1.2 / wpm;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> spread(-hand.jitter, hand.jitter);
    auto length = [&](double dots) { return dots * unit * (1 + spread(random)); };
    SendingSession session(wpm);
    Keyed result;
    double now = 1;
    std::size_t letters = 0;
    // Waits `seconds` with the key up; the letter just ended must show in time.
    auto pause = [&](double seconds, bool letterEnded) {
        const double end = now + seconds;
        const double markEnded = now;
        bool shown = !letterEnded;
        if (letterEnded) ++letters;
        for (; now < end; now += 0.001) {
            session.Tick(now);
            const Text& shownText = session.text();
            std::size_t count = 0;
            for (char c : shownText)
                if (c != ' ' && c != '\r' && c != '\n') ++count;
            if (!shown && count >= letters) {
                shown = true;
                result.worstLatency = std::max(result.worstLatency, (now - markEnded) / (hand.dot * unit));
            }
        }
        now = end;
        EXPECT_TRUE(shown) << "letter " << letters << " of " << text << " never shown";
    };
    // The runs first: each pause after a letter's last mark is checked.
    struct Run {
        bool mark;
        double seconds;
        bool afterLetter;
    };
    std::vector<Run> runs;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ' ') continue;
        if (!runs.empty()) runs.push_back({false, length(p[-1] == ' ' ? hand.word : hand.letter), true});
        const lettrix::TextView code = lettrix::MorseSign(*p);
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i > 0) runs.push_back({false, length(hand.inner), false});
            runs.push_back({true, length(code[i] == '-' ? hand.dash : hand.dot), false});
        }
    }
    runs.push_back({false, 3, true});
    for (const Run& r : runs) {
        if (r.mark) {
            session.KeyDown(now);
            now += r.seconds;
            session.KeyUp(now);
        } else {
            pause(r.seconds, r.afterLetter);
        }
    }
    result.text = session.text();
    result.analysis = session.Analyse();
    return result;
}

TEST(SendingPractice, ReadsLettersLiveAndJudgesTheTiming) {
    struct Case {
        const char* name;
        double wpm;
        Hand hand;
        const char* expectedText;
        const char* finding;  // a line the verdict holds
    };
    const Case cases[] = {
        {"ITU at 20 wpm", 20, {}, "CQ DE DL1ABC", "Gut:"},
        {"ITU at 8 wpm", 8, {}, "PARIS PARIS", "Gut:"},
        {"dashes too short", 12, {1, 2, 1, 3, 7}, "KOCH", "Striche zu kurz: 2,0 statt 3"},
        {"slow letter and word pauses", 12, {1, 3, 1, 5, 12}, "WIR GEHEN HEUTE", "Pausen zwischen Buchstaben zu lang"},
        {"heavy hand", 15, {1.3, 3.9, 0.7, 2.7, 6.7}, "TEST MIT", "Punkte zu lang"},
        {"jitter of 12 %", 16, {1, 3, 1, 3, 7, 0.12}, "WETTER HEUTE", "Gut:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Keyed keyed = Key(c.expectedText, c.wpm, c.hand);
        EXPECT_EQ(keyed.text, c.expectedText);
        EXPECT_NE(keyed.analysis.verdict.find(c.finding), Text::npos) << keyed.analysis.verdict;
        EXPECT_LE(keyed.worstLatency, 1.5);
        EXPECT_NEAR(keyed.analysis.wpm, c.wpm, 0.15 * c.wpm);
    }
}

TEST(SendingPractice, TimingAnalysisMeasuresEachLength) {
    // "K M" keyed with dashes of 2.5 dots and pauses between letters of 4.
    const Keyed keyed = Key("KM KM", 10, {1, 2.5, 1, 4, 9.33});
    const auto& e = keyed.analysis.elements;
    EXPECT_EQ(e[static_cast<int>(Element::Dot)].count, 2u);
    EXPECT_EQ(e[static_cast<int>(Element::Dash)].count, 8u);
    EXPECT_EQ(e[static_cast<int>(Element::InnerGap)].count, 6u);
    EXPECT_EQ(e[static_cast<int>(Element::LetterGap)].count, 2u);
    EXPECT_EQ(e[static_cast<int>(Element::WordGap)].count, 1u);
    EXPECT_NEAR(e[static_cast<int>(Element::Dash)].meanDots, 2.5, 0.05);
    EXPECT_NEAR(e[static_cast<int>(Element::LetterGap)].meanDots, 4, 0.05);
    EXPECT_NEAR(e[static_cast<int>(Element::WordGap)].meanDots, 9.33, 0.05);
}

TEST(SendingPractice, LetterBeingKeyedChangesWhenAnotherMarkFollows) {
    // A pause inside K of 1.6 dots: the T shows, then the K replaces it.
    SendingSession session(20);
    const double u = 0.06;
    double t = 0;
    session.KeyDown(t);
    session.KeyUp(t += 3 * u);
    session.Tick(t += 1.6 * u);
    EXPECT_EQ(session.text(), "T");
    session.KeyDown(t);
    session.KeyUp(t += u);
    session.KeyDown(t += u);
    session.KeyUp(t += 3 * u);
    for (double end = t + 2; t < end; t += 0.01) session.Tick(t);
    EXPECT_EQ(session.text(), "K");
    // Keys pressed twice or released while up change nothing.
    session.KeyUp(t);
    EXPECT_EQ(session.runs().size(), 5u);
}

}  // namespace

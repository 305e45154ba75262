// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear, the last step: the lengths of marks and pauses of one
// station become letters and words.
//
// The speed is followed as a path through the possible dot lengths (5 to
// 60 wpm in steps of 4 %): each mark costs its distance to a dot or a dash
// of the dot length, each pause its distance to the pause inside a letter
// (or nothing, when it is longer than that); the path may drift a little
// from mark to mark, or jump at a price, so that a hand that changes its
// speed at once is followed within a letter or two (Viterbi's way). A
// letter is read when the pause after it is clearly longer than a pause
// inside a letter at the speed of the cheapest path; its marks are then
// told apart with the dot length that path gives them.
//
// The pauses between letters are judged by the speed of the marks, those
// between words by the pauses between letters the hand has been making:
// Farnsworth spacing stretches both, and its words are still told apart.
// The pause before a letter is measured in the dot length of that letter,
// so that a word pause at a jump counts at the new speed. While a hand's
// first pauses are all that is known of its spacing, a long one (a pause
// between words of an even hand, or between letters of a Farnsworth hand)
// is judged only once the pause after the next letter is known too: that
// letter waits for it, at most a second.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace lettrix::sound {

// The spacing of a hand: which of its long pauses are between words.
// A pause between letters or words (dot lengths), and how it was judged.
struct HandPause {
    double units;
    enum Kind : std::uint8_t { Open, Letters, Words } kind;
};
// The pause between letters (dot lengths) that best explains the last
// pauses of a hand, those judged as they were judged; a pause is one
// between words when WordPause says so.
double FitLetterGap(const HandPause* pauses, std::size_t count);
bool WordPause(double units, double letterGap);

class LetterReader {
public:
    // `hintUnit`: the dot length (seconds) leaned to at first; 0 for 20 wpm.
    explicit LetterReader(double hintUnit = 0);

    // A mark or a pause of `seconds` has ended.
    void Run(bool mark, double seconds, Text& out);
    // A pause has lasted `seconds` so far: a letter, a word or a line may be over.
    void Pause(double seconds, Text& out);
    // The end of the sound: what is held is read.
    void Finish(Text& out);

    // The dot length of the hand now (seconds); the speed measured (0 before any).
    double Unit() const;
    double Wpm() const { return signs > 0 ? 1.2 / Unit() : 0.0; }

    // How many marks and pauses the speed has been measured from.
    std::size_t Runs() const { return runs_; }

    std::size_t signs = 0;
    std::size_t unreadable = 0;

private:
    static constexpr std::size_t kStates = 63;
    struct Held {
        bool mark;
        double seconds;
    };

    // A letter read, not yet written: its sign and the pause before it
    // (dot lengths; < 0 for none to judge).
    struct Waiting {
        Text sign;
        double gapBefore;
    };

    void Step(const Held& run);
    // Reads the held runs into letters; those that ended less than a
    // moment before now (`pauseNow` seconds into the pause after the held
    // runs) stay held unless `all`.
    void Read(bool all, double pauseNow, Text& out);
    // Writes the letters waiting whose pause before them can be judged;
    // `pauseAfter`: dot lengths of pause after the last of them so far.
    void Write(double pauseAfter, Text& out);
    void Letter(const Waiting& letter, bool word, Text& out);
    bool Settled() const;
    std::size_t Best() const;

    std::array<double, kStates> cost_{};
    // For each held run, the state each state came from.
    std::vector<std::array<std::uint8_t, kStates>> from_;
    std::vector<Held> held_;
    std::size_t readHeld_ = 0;  // runs held when last read
    double dueAt_ = 0;          // seconds into the pause when they are to be read again
    std::vector<Waiting> waiting_;
    std::size_t best_ = 0;
    double gapBefore_ = -1;   // seconds of the pause before the first held mark; < 0 for none
    double signalStart_ = 0;  // seconds of marks and pauses since the signal began
    std::size_t signalMarks_ = 0;
    bool inSignal_ = false;
    bool pendingLine_ = false;
    std::size_t signsInLine_ = 0;
    // The last pauses between letters or words, in dot lengths.
    std::array<HandPause, 16> longGaps_{};
    std::size_t longGapCount_ = 0;
    double skew_ = 0;      // units marks come out longer than sent
    double lastMark_ = 0;  // seconds, as heard
    std::size_t skewPairs_ = 0;
    std::size_t runs_ = 0;
};

}  // namespace lettrix::sound

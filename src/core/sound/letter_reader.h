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
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace lettrix::sound {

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

    // How well the marks and pauses fit Morse timing: the mean cost of the
    // last dozen along the cheapest path (near 0 for a clean hand, several
    // for noise), and how many there were.
    double Fit() const { return fit_; }
    std::size_t Runs() const { return runs_; }

    std::size_t signs = 0;
    std::size_t unreadable = 0;

private:
    static constexpr std::size_t kStates = 63;
    struct Held {
        bool mark;
        double seconds;
    };

    void Step(const Held& run);
    void Read(Text& out);
    void Letter(const Text& sign, double gapBefore, Text& out);
    bool WordGap(double units);
    std::size_t Best() const;

    std::array<double, kStates> cost_{};
    // For each held run, the state each state came from.
    std::vector<std::array<std::uint8_t, kStates>> from_;
    std::vector<Held> held_;
    std::size_t best_ = 0;
    double gapBefore_ = -1;   // units of the pause before the first held mark; < 0 for none
    double signalStart_ = 0;  // seconds of marks and pauses since the signal began
    std::size_t signalMarks_ = 0;
    bool inSignal_ = false;
    bool lineEnded_ = true;
    bool pendingLine_ = false;
    std::size_t signsInLine_ = 0;
    // The last pauses between letters or words, in dot lengths.
    std::array<double, 16> longGaps_{};
    std::size_t longGapCount_ = 0;
    double letterGap_ = 3;  // units
    double fit_ = 0;
    double skew_ = 0;      // units marks come out longer than sent
    double lastMark_ = 0;  // seconds, as heard
    std::size_t runs_ = 0;
};

}  // namespace lettrix::sound

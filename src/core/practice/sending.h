// SPDX-License-Identifier: GPL-3.0-or-later
// Sending practice: a learner keys Morse with a straight key (the space bar
// or a mouse button), and the program reads it as it reads a recording.
//
// The key's down and up times become marks and pauses for the listener's
// letter reader (core/sound/letter_reader.h), which follows the hand's
// speed and tells letters and words apart. The reader writes a letter only
// once it is sure of it, up to half a second later; so that the learner
// sees each letter as soon as it is keyed, a copy of the reader is asked,
// once the pause after a mark passes kShowAfterDots dot lengths, what it would read if
// the keying ended there. That reading is shown until the next such pause:
// a letter keyed on after it (the pause was one inside a letter after all)
// changes it then.
//
// The timing analysis compares the hand with ITU timing: a dash three dots
// long, the pauses inside a letter one dot, between letters three, between
// words seven (ITU-R M.1677-1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/sound/letter_reader.h"
#include "core/text.h"

namespace lettrix::practice {

// A mark (key down) or a pause (key up) and how long it lasted.
struct KeyRun {
    bool mark;
    double seconds;
};

// The five lengths of Morse timing, in the order of the timing picture.
enum class Element : std::uint8_t { Dot, Dash, InnerGap, LetterGap, WordGap };
inline constexpr std::size_t kElementKinds = 5;
// Their ITU lengths in dots.
inline constexpr std::array<double, kElementKinds> kItuDots = {1, 3, 1, 3, 7};

struct ElementTiming {
    std::size_t count = 0;
    double meanDots = 0;  // mean length, in the hand's dot lengths
    double spread = 0;    // standard deviation over the mean
};

struct TimingAnalysis {
    // The hand's dot length (seconds): the mean of a dot and a pause inside
    // a letter, which a heavy or light hand shifts against each other but
    // not their sum; 0 when nothing was keyed.
    double dotSeconds = 0;
    double wpm = 0;
    std::array<ElementTiming, kElementKinds> elements{};
    // What to work on, one finding a line, in German (Windows-1252); a
    // line of praise when every length is within kTolerance of ITU.
    Text verdict;
};

// A length is within ITU timing while it lies between 1 / kTolerance and
// kTolerance times its ITU length.
inline constexpr double kTolerance = 1.25;
// A length whose standard deviation exceeds this share of its mean is
// called uneven.
inline constexpr double kUneven = 0.3;

// The analysis of a hand's marks and pauses. Marks are told apart into dots
// and dashes by their lengths (`hintDot`, seconds, decides where all marks
// are alike); pauses into those inside letters and the longer ones, and
// these as the letter reader tells pauses between letters from those
// between words. A pause of more than kBreakDots is a rest, not counted.
TimingAnalysis AnalyseTiming(const std::vector<KeyRun>& runs, double hintDot);
inline constexpr double kBreakDots = 20;

// The letter being keyed shows once the pause after its last mark is this
// many dot lengths long.
inline constexpr double kShowAfterDots = 1.4;

class SendingSession {
public:
    // `wpm`: the speed the reader leans to at first (the learner's aim).
    explicit SendingSession(double wpm = 12);

    // The key went down or up at `seconds` (any clock, never going back).
    // A press while down or a release while up is ignored.
    void KeyDown(double seconds);
    void KeyUp(double seconds);
    // Time passes with the key as it is: a pause may end a letter or a word.
    void Tick(double seconds);

    bool down() const { return down_; }
    // The text read so far, the letters not yet sure included.
    const Text& text() const { return shown_; }
    // When text() next changes unless the key moves: the moment the letter
    // being keyed shows; a negative value when nothing is due.
    double LetterDueAt() const;
    // The dot length the reader follows (seconds).
    double DotSeconds() const { return reader_.Unit(); }
    const std::vector<KeyRun>& runs() const { return runs_; }
    TimingAnalysis Analyse() const { return AnalyseTiming(runs_, DotSeconds()); }
    // How many letters the reader has written for sure.
    std::size_t SureLetters() const { return reader_.signs; }

private:
    void Preview();
    // The dot length the pause after a mark is measured in: the reader's,
    // or the hand's dots where they are shorter (a heavy hand's dots are
    // long, its pauses short).
    double ShowUnit() const;

    sound::LetterReader reader_;
    Text written_;  // what the reader wrote
    std::vector<KeyRun> runs_;
    Text shown_;                   // what text() gives
    bool previewDue_ = false;      // a mark ended since the last preview
    std::size_t writtenSize_ = 0;  // of written_ at the last preview
    bool down_ = false;
    bool started_ = false;
    double since_ = 0;    // when the key last moved
    double now_ = 0;      // the latest time given
    double dotMark_ = 0;  // the hand's dots lately (seconds); 0 before the first
};

}  // namespace lettrix::practice

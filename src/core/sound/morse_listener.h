// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear: reads Morse code from the samples of a recording or of the
// sound input, as they come.
//
// The way from sound to text:
//  1. The samples are mixed down by 750 Hz into a complex signal, low-passed
//     (fourth-order Butterworth, 600 Hz) and thinned to about 2,000 samples a
//     second, so that every tone from 300 to 1,200 Hz lies within +-450 Hz.
//  2. Spectra of 64 ms pieces, averaged with a memory of a few seconds, find
//     the tone: the strongest line, when it stands well above the median of
//     the band (the noise floor). Without such a line nothing is keyed, so
//     that noise gives no letters.
//  3. Behind a delay of 0.38 s (so the tone is known before its first dot is
//     read), the signal is mixed down to the tone and summed over a window
//     of about 0.8 of a dot: a narrow matched filter whose magnitude is the
//     keying envelope.
//  4. An adaptive threshold halfway between the levels of tone and pause
//     (each followed while it lasts) keys the envelope on and off;
//     changes shorter than a quarter of a dot are ignored.
//  5. The lengths of the marks and pauses give the speed: the unit that
//     best explains them as dots and dashes and pauses of one, three and
//     seven units is searched, first over four marks (when the tone stands
//     clear of the noise and they fit it well, so that the first letters
//     are read within a second) and again over the first dozen; then the lengths of dots, dashes and the three pauses
//     are followed, so a drifting hand is followed too. Marks shorter than halfway between dot
//     and dash are dots; pauses are split halfway between their classes.
//     A pause far longer than between words, or marks and pauses that
//     mostly fit none of the lengths followed (a hand that sped up at once),
//     start a new measurement; a lone crackle much shorter than a dot
//     before the first sign of a signal is not read.
//  6. Each sign is read through the program's one Morse table (MorseReading);
//     a sign the table does not know becomes '?'. A pause of more than five
//     seconds starts a new line.
//
// Memory is fixed: a few small rings and the marks of the first letters.
#pragma once

#include <cstddef>
#include <memory>

#include "core/text.h"

namespace lettrix::sound {

inline constexpr int kMinListenToneHz = 300;
inline constexpr int kMaxListenToneHz = 1200;
inline constexpr int kMinListenWpm = 5;
inline constexpr int kMaxListenWpm = 60;

// The warning when a recording holds no Morse (Windows-1252).
inline constexpr TextView kNoMorseHeard = "In der Aufnahme ist kein MORSE-Signal zu h\xF6ren!";

struct MorseListenHints {
    int wpm = 0;  // expected speed, leaned to in a near tie only; 0 for none
    // Expected tone: the search keeps within 100 Hz of it until nothing is
    // heard there while another tone stands out; 0 for none.
    int toneHz = 0;
};

class MorseListener {
public:
    // `sampleRate` from 8,000 to 192,000 Hz.
    explicit MorseListener(int sampleRate, const MorseListenHints& hints = {});
    ~MorseListener();
    MorseListener(const MorseListener&) = delete;
    MorseListener& operator=(const MorseListener&) = delete;

    // Takes the next mono samples (full scale -1 to 1) and appends the text
    // read so far (Windows-1252) to `out`.
    void Feed(const float* samples, std::size_t count, Text& out);
    // The end of the sound: reads what is still held back.
    void Finish(Text& out);

    // Signs read, and those among them read as '?'.
    std::size_t signs() const;
    std::size_t unreadable() const;
    // The tone and speed measured last (kept after the signal ends); 0
    // before any was measured.
    double toneHz() const;
    double wpm() const;
    // The peak level of the samples of the last Feed, 0 to 1.
    float level() const;
    // True while a tone is heard.
    bool hearing() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace lettrix::sound

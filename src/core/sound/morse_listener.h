// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear: reads Morse code from the samples of a recording or of the
// sound input, as they come, from every station keyed in it.
//
// The way from sound to text:
//  1. The samples are low-passed and thinned to about 8,000 a second.
//  2. The tone search (tone_search.h) makes a spectrum row every 8 ms and
//     finds the keyed tones in it: a steady carrier, hum, noise of any
//     colour and silence are not keyed, and give no letters.
//  3. Each keyed tone found is a station. Its keyer (keyer.h) hears the
//     station through a filter one dot narrow, follows the levels of its
//     marks and pauses through fading and turns it into marks and pauses,
//     beginning three seconds back so that the first marks, heard before
//     the tone was known, are read too.
//  4. Its letter reader (letter_reader.h) follows the hand's speed, also
//     where it jumps, and reads letters and words, Farnsworth spacing too.
//     Each sign is read through the program's one Morse table; a sign it
//     does not know becomes '?'. A pause of more than five seconds starts a
//     new line.
//  5. The text of one station is given out: the strongest, or the one
//     nearest a tone asked for, or one picked; the texts of all stations
//     are kept besides. A new station that begins after the one read has
//     ended is read on.
//
// Memory is fixed but for the texts read: three seconds of sound, the
// histograms of the search and a few small rings for each station.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/sound/tone_search.h"
#include "core/text.h"

namespace lettrix::sound {

inline constexpr int kMinListenWpm = 5;
inline constexpr int kMaxListenWpm = 60;

// The warning when a recording holds no Morse (Windows-1252).
inline constexpr TextView kNoMorseHeard = "In der Aufnahme ist kein MORSE-Signal zu h\xF6ren!";

struct MorseListenHints {
    int wpm = 0;  // expected speed, leaned to at first only; 0 for none
    // The station to read: the one keyed nearest this tone (within 100
    // Hz); where none is, the strongest. 0 for the strongest.
    int toneHz = 0;
};

// The spectrum the tone search works on, as a waterfall shows it: one row
// of levels (dB relative to a full-scale sine, down to -140) every
// spectrumRowSeconds(), bands of spectrumBinHz() from 0 Hz up to
// kSpectrumTopHz (band k is centred at k * spectrumBinHz()).
inline constexpr double kSpectrumTopHz = 3000;

// A station: a keyed tone found in the sound.
struct HeardStation {
    int id = 0;  // stable while the station is heard; never used again
    double toneHz = 0;
    double levelDb = 0;   // the marks' level, dB relative to a full-scale sine
    double wpm = 0;       // speed measured, 0 until measured
    bool active = false;  // keyed within the last few seconds
};

// The text read from one station.
struct StationText {
    int id = 0;
    double toneHz = 0;
    Text text;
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
    // True while the station read is keyed.
    bool hearing() const;

    // The stations found so far (also those no longer keyed), ordered by tone.
    std::vector<HeardStation> stations() const;
    // The station whose text Feed and Finish append: its id, 0 before any.
    int readingStation() const;
    // Reads the station `id` from now on (0: the strongest again). Its text
    // so far is not repeated; what it keys next is appended, on a new line.
    void ReadStation(int id);
    // Every station's text read so far (complete after Finish), ordered by
    // tone; stations of nothing readable are left out.
    std::vector<StationText> texts() const;

    // Called with each new row of the spectrum, from inside Feed.
    using SpectrumSink = std::function<void(const float* levelsDb, std::size_t bands)>;
    void setSpectrumSink(SpectrumSink sink);
    double spectrumBinHz() const;
    double spectrumRowSeconds() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace lettrix::sound

// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear, the first step: which tones in the sound are keyed.
//
// Spectra of 256 samples (about 32 ms at the working rate of about 8,000
// samples a second), one every 64 samples, give the level of every band
// 31 Hz wide from 0 to 3,000 Hz: the rows a waterfall shows. In each band
// from 200 to 2,500 Hz the levels of the last seconds, taken relative to
// the band's own recent peak (so that slow fading does not blur them), are
// gathered in a histogram; keyed Morse gives two heaps in it, one for the
// marks and one for the pauses, far apart and with little between them,
// and the band's level crosses between them again and again. A steady
// carrier, hum, or noise however coloured gives one heap; silence none. So
// a band is "keyed" where its histogram splits cleanly in two (the split
// of Otsu's method explains most of its spread), the heaps lie far enough
// apart, both hold a fair share, and several marks began in the last
// seconds. A keyed tone is a keyed band that stands above its neighbours;
// its frequency lies between bands, from a parabola through their levels.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace lettrix::sound {

// The tones searched for keying.
inline constexpr int kMinListenToneHz = 200;
inline constexpr int kMaxListenToneHz = 2500;

// A keyed tone heard in the last evaluation.
struct KeyedTone {
    double toneHz = 0;
    double levelDb = 0;  // the marks' level, dB relative to a full-scale sine
    bool clear = false;  // keyed far beyond what noise ever shows
};

class ToneSearch {
public:
    explicit ToneSearch(double workRate);

    // Takes one sample at the working rate; true when a row of the
    // spectrum has been made (and perhaps an evaluation).
    bool Add(float x);

    // The last row: levels in dB relative to a full-scale sine, bands of
    // binHz() from 0 to 3,000 Hz.
    const std::vector<float>& row() const { return row_; }
    double binHz() const { return binHz_; }
    double rowSeconds() const { return static_cast<double>(kHop) / workRate_; }

    // True right after a row that brought a new evaluation of the keyed tones.
    bool evaluated() const { return evaluated_; }
    const std::vector<KeyedTone>& keyed() const { return keyed_; }
    // Whether a tone already found at `hz` still shows keying, by a looser
    // measure than finding a new one: enough for a weak station, hardly
    // ever met by noise for long; its marks at `leastDb` at least (dB
    // relative to a full-scale sine), not the skirt of a louder tone
    // keyed beside it.
    bool StillKeyed(double hz, double leastDb) const;
    // The level of the last three rows at `hz` (the highest of its band and
    // the neighbours), dB relative to a full-scale sine.
    double LevelAt(double hz) const;

    static constexpr std::size_t kSize = 256;
    static constexpr std::size_t kHop = 64;

private:
    static constexpr std::size_t kLevels = 40;  // histogram: 1 dB each below the band's peak
    struct Band {
        std::array<float, 3> last{};
        double peak = -140;
        double level = -140;  // of the last three rows, dB
        double moved = 0;     // dB the peak moved that the histogram has not yet
        std::array<float, kLevels> counts{};
        std::array<float, kLevels> held{};
        double marks = 0;  // marks begun, with the histogram's memory
        bool above = false;
        bool rising = false;          // above the split, not yet at the marks' level
        std::size_t nearRows = 0;     // rows in a row near the peak
        std::size_t steadyUntil = 0;  // row
        double split = -6;            // dB below the peak, from the last evaluation
        double markLevel = -140;
        bool keyed = false;
        bool clear = false;
        bool loosely = false;
    };

    struct Split {
        double explained = 0;  // share of the spread between the heaps
        double distance = 0;   // dB between their means
        double share = 0;      // of the upper heap
        double upper = 0;      // its mean, dB against the peak
        double at = -6;        // dB against the peak
    };
    static Split Divide(const std::array<float, kLevels>& counts);
    void Spectrum();
    void Evaluate();

    double workRate_;
    double binHz_;
    std::size_t top_;      // last band of a row
    std::size_t lowBand_;  // the bands searched for tones
    std::size_t highBand_;
    std::array<float, kSize> ring_{};
    std::size_t fill_ = 0;
    std::size_t sinceHop_ = 0;
    std::array<float, kSize> window_{};
    std::vector<float> row_;
    std::vector<Band> bands_;
    std::size_t rows_ = 0;
    double decay_ = 1;
    double peakFall_ = 0;
    std::size_t memoryRows_ = 0;
    bool evaluated_ = false;
    std::vector<KeyedTone> keyed_;
};

}  // namespace lettrix::sound

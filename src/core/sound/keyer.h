// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear, the middle step: one station's tone becomes marks and
// pauses.
//
// The sound (at the listener's working rate) is mixed down by the
// station's tone and summed over a dot, then over a quarter of a dot: a
// filter matched to a dot, as narrow as the speed allows, whose output is
// the level of the tone. Another station 150 Hz away lies far in its stop band, a steady
// carrier beside the tone too.
//
// The level of the tone and that of the pauses are followed as they come,
// the tone's within a few marks, so that fading of 20 dB in a second is
// followed; a mark begins where the level rises above a point between
// them (lower than halfway where the tone stands far above the noise, so
// that a fade between two marks does not lose the second) and must hold for
// a quarter of a dot. Where that point lies below halfway, marks come out
// longer and pauses shorter by a known amount, which is taken off again.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>

#include "core/sound/letter_reader.h"
#include "core/text.h"

namespace lettrix::sound {

class Keyer {
public:
    // `levelDb`: the tone's level as the tone search measured it (dB
    // relative to a full-scale sine), where the following begins.
    Keyer(double workRate, double toneHz, double levelDb);

    // Takes the next sample; marks and pauses go to `reader`.
    void Add(float x, LetterReader& reader, Text& out);
    // The end of the sound.
    void Finish(LetterReader& reader, Text& out);

    // The tone search heard the tone keyed at `levelDb` while no mark came
    // through here for a long time: the levels start again from there.
    void Relevel(double levelDb);

    // While the tone search no longer hears the tone keyed, no mark begins:
    // what comes through the filter then is noise or another station.
    void setQuiet(bool quiet) { quiet_ = quiet; }

    bool marking() const { return mark_; }
    double secondsSinceMark() const { return sinceMark_ / envelopeRate_; }
    double toneHz() const { return toneHz_; }
    // The tone's level in its marks, dB relative to a full-scale sine.
    double levelDb() const { return 20 * std::log10(std::max(2 * high_, 1e-9)); }
    // Marks ended so far, and the level the last of them reached (dB
    // relative to a full-scale sine).
    std::size_t marksEnded() const { return marksEnded_; }
    double lastMarkDb() const { return 20 * std::log10(std::max(2 * lastMarkLevel_, 1e-9)); }
    // The tone's level over the pauses' (amplitudes).
    double contrast() const { return low_ > 0 ? high_ / low_ : 1e9; }

private:
    using Complex = std::complex<double>;
    static constexpr std::size_t kRing = 2048;

    void SetBox(std::size_t length);
    void Resum();
    void Envelope(double e, LetterReader& reader, Text& out);
    double Point() const;
    double Shift() const;
    void Tune();
    void Retime(double markSeconds, std::size_t endStep, std::size_t riseSteps, LetterReader& reader, Text& out);

    double workRate_;
    double toneHz_;
    double foundHz_;
    Complex step_;
    Complex oscillator_{1.0, 0.0};
    std::size_t sinceNormal_ = 0;
    std::array<Complex, kRing> first_{};
    std::array<Complex, kRing> second_{};
    std::size_t at_ = 0;
    std::size_t box_ = 1;     // a dot
    std::size_t smooth_ = 1;  // a quarter of it
    Complex sum1_{};
    Complex sum2_{};
    Complex lastLevel_{};
    Complex turn_{};
    double turnWeight_ = 0;
    std::size_t envelopeStep_ = 1;
    std::size_t envelopeCount_ = 0;
    double envelopeRate_ = 1000;

    double high_ = 0;
    double low_ = 0;
    bool mark_ = false;
    std::size_t runLength_ = 0;
    std::size_t against_ = 0;
    std::size_t agree_ = 0;
    std::size_t dither_ = 0;  // where the level began to cross, 0 for not
    std::size_t sinceMark_ = 0;
    double unitForBox_ = 0;
    double pausePeak_ = 0;
    double plateauSum_ = 0;  // levels of the mark, after its rise
    std::size_t plateauCount_ = 0;
    double plateauLow_ = 0;
    static constexpr std::size_t kRecent = 4096;  // envelope steps of levels held (about 4 s)
    std::array<double, kRecent> recent_{};        // the last levels, by step
    std::size_t steps_ = 0;                       // envelope steps so far
    std::size_t markStart_ = 0;                   // step where the mark now ending began
    double pendingPause_ = 0;                     // seconds of the pause before it, as first timed
    bool hasPause_ = false;                       // whether that pause is to be given (not before the first mark)
    std::size_t lastEnd_ = 0;                     // step where the last mark ended, as found by the point
    double lastFall_ = -1;
    std::size_t marksEnded_ = 0;
    double lastMarkLevel_ = 0;  // step where the last mark ended, retimed; < 0 for not
    bool quiet_ = false;
};

}  // namespace lettrix::sound

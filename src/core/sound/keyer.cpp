// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/keyer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>

namespace lettrix::sound {
namespace {

constexpr double kEnvelopeRate = 1000;  // levels a second, about
// The dot the filter is made for until the speed is known: a fast one
// (40 wpm), so that no pause of a fast hand is filled in.
constexpr double kFirstUnit = 0.03;
constexpr double kMarkTrack = 0.04;    // seconds: the tone's level followed in a mark ...
constexpr double kPlateau = 0.7;       // ... where it is at least so high (not on a flank)
constexpr double kPauseTrack = 0.15;   // seconds: the pauses' level followed ...
constexpr double kFloorShare = 0.3;    // ... where it lies this low (not on a rising flank)
constexpr double kHighDecay = 3.0;     // seconds: the tone's level sinks in a pause ...
constexpr double kHighDecayFor = 1.5;  // ... for so long at most
constexpr double kLeastContrast = 2.5;  // the tone's level at least so far over the pauses'
constexpr double kLowestPoint = 0.3;    // share of the way from pause to tone, at least
constexpr double kHysteresis = 0.15;    // share of the point
constexpr double kHold = 0.25;          // dots a change must hold

}  // namespace

Keyer::Keyer(double workRate, double toneHz, double levelDb)
    : workRate_(workRate),
      toneHz_(toneHz),
      step_(std::polar(1.0, -2 * std::numbers::pi * toneHz / workRate)),
      envelopeStep_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(workRate / kEnvelopeRate)))),
      envelopeRate_(workRate / static_cast<double>(envelopeStep_)) {
    SetBox(static_cast<std::size_t>(std::lround(kFirstUnit * workRate)));
    unitForBox_ = kFirstUnit;
    Relevel(levelDb);
}

void Keyer::Relevel(double levelDb) {
    // Mixing a sine of amplitude A down leaves A / 2.
    high_ = std::pow(10.0, levelDb / 20) / 2;
    low_ = high_ / 8;
}

void Keyer::SetBox(std::size_t length) {
    box_ = std::clamp<std::size_t>(length, 4, kRing - 1);
    smooth_ = std::max<std::size_t>(1, box_ / 4);
    Resum();
}

void Keyer::Resum() {
    sum1_ = {};
    sum2_ = {};
    for (std::size_t i = 0; i < box_; ++i) sum1_ += first_[(at_ + kRing - i) % kRing];
    for (std::size_t i = 0; i < smooth_; ++i) sum2_ += second_[(at_ + kRing - i) % kRing];
}

void Keyer::Add(float x, LetterReader& reader, Text& out) {
    const Complex z = oscillator_ * static_cast<double>(x);
    oscillator_ *= step_;
    at_ = (at_ + 1) % kRing;
    first_[at_] = z;
    sum1_ += z - first_[(at_ + kRing - box_) % kRing];
    second_[at_] = sum1_ / static_cast<double>(box_);
    sum2_ += second_[at_] - second_[(at_ + kRing - smooth_) % kRing];
    if (++sinceNormal_ == 8192) {
        oscillator_ /= std::abs(oscillator_);
        Resum();  // against rounding creeping into the running sums
        sinceNormal_ = 0;
    }
    if (++envelopeCount_ < envelopeStep_) return;
    envelopeCount_ = 0;
    Envelope(std::abs(sum2_) / static_cast<double>(smooth_), reader, out);
}

// Where between the pauses' level and the tone's a mark begins: halfway,
// unless the tone stands more than 24 dB over the pauses; then lower, so
// that a fade between two marks does not lose the second.
double Keyer::Point() const {
    if (high_ <= low_) return 0.5;
    return std::clamp(2 * std::sqrt(low_ / high_), kLowestPoint, 0.5);
}

// How much longer than sent a mark comes out (seconds): the filter's
// output rises evenly over one dot to the tone's level, and crosses the
// point at share f of that level, (0.5 - f) of a dot before halfway; it
// falls late by as much. Noise lifts the point (the pauses' level is that
// of the noise), which makes marks shorter.
double Keyer::Shift() const {
    const double span = high_ - low_;
    if (span <= 0) return 0;
    if (high_ <= 0) return 0;
    const double share = (low_ + Point() * (high_ - low_)) / high_;
    return 2 * (0.5 - share) * static_cast<double>(box_) / workRate_;
}

void Keyer::Envelope(double e, LetterReader& reader, Text& out) {
    const double span = std::max(high_ - low_, 0.0);
    const double point = Point();
    const double on = low_ + point * (1 + kHysteresis) * span;
    const double off = low_ + point * (1 - kHysteresis) * span;
    const bool raw = mark_ ? e > off : e > on;
#ifdef KEYER_DEBUG
    static std::size_t count = 0;
    if (++count > 2000 && count < 2600) std::fprintf(stderr, "E %zu %.4f %.4f %.4f %d %.4f %.4f\n", count, e, on, off, mark_ ? 1 : 0, high_, low_);
#endif
    const double dt = 1.0 / envelopeRate_;
    const double rise = static_cast<double>(box_ + smooth_) / workRate_;
    const double runSeconds = static_cast<double>(runLength_) * dt;
    if (mark_ && raw && runSeconds > rise / 2 && e > kPlateau * high_) {
        high_ += (e - high_) * std::min(1.0, dt / kMarkTrack);
    } else if (!mark_ && !raw && runSeconds > rise && e < low_ + kFloorShare * span) {
        low_ += (e - low_) * std::min(1.0, dt / kPauseTrack);
        if (runSeconds < kHighDecayFor) high_ *= std::exp(-dt / kHighDecay);
    }
    high_ = std::max(high_, kLeastContrast * low_);

    ++runLength_;
    ++sinceMark_;
    const double unit = reader.Unit();
    const auto hold = std::max<std::size_t>(2, static_cast<std::size_t>(kHold * unit * envelopeRate_));
    // Noise makes the level dither about the point at an edge: the edge is
    // put halfway between where the dithering began and where the new state
    // held, so that marks come out neither shorter nor longer for it.
    if (raw == mark_) {
        against_ = 0;
        if (++agree_ >= hold) dither_ = 0;
    } else {
        agree_ = 0;
        if (dither_ == 0) dither_ = runLength_;
        if (++against_ >= hold) {
            const std::size_t held = runLength_ - against_;
            const std::size_t edge = std::min(held, (dither_ - 1 + held) / 2);
            const double shift = Shift();
            double seconds = static_cast<double>(edge) * dt;
            seconds = mark_ ? std::max(0.3 * seconds, seconds - shift) : seconds + shift;
#ifdef KEYER_DEBUG2
            std::fprintf(stderr, "[sh %.1f p %.2f H %.4f L %.4f box %zu] ", shift * 1000, Point(), high_, low_, box_);
#endif
            reader.Run(mark_, seconds, out);
            mark_ = raw;
            runLength_ -= edge;
            against_ = 0;
            dither_ = 0;
            if (mark_) sinceMark_ = 0;
        }
    }
    // The filter follows the speed, changed only where it holds nothing
    // but pause, so that no mark is cut or stretched by the change.
    if (!mark_ && against_ == 0) {
        const auto wanted = static_cast<std::size_t>(std::lround(unit * workRate_));
        const double wantedUnit = unit;
        if (std::abs(std::log(wantedUnit / unitForBox_)) > 0.1 &&
            static_cast<double>(runLength_) * dt > 2 * (rise + unit)) {
            SetBox(wanted);
            unitForBox_ = wantedUnit;
        }
        reader.Pause(static_cast<double>(runLength_) * dt, out);
    }
}

void Keyer::Finish(LetterReader& reader, Text& out) {
    // What the filter holds, followed by silence.
    for (std::size_t i = 0; i < box_ + smooth_ + envelopeStep_; ++i) Add(0.0f, reader, out);
    const double dt = 1.0 / envelopeRate_;
    if (mark_) reader.Run(true, std::max(0.3 * runLength_ * dt, static_cast<double>(runLength_) * dt - Shift()), out);
    reader.Finish(out);
}

}  // namespace lettrix::sound

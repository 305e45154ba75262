// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/keyer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lettrix::sound {
namespace {

constexpr double kEnvelopeRate = 1000;  // levels a second, about
// The dot the filter is made for until the speed is known: a fast one
// (40 wpm), so that no pause of a fast hand is filled in.
constexpr double kFirstUnit = 0.03;
// The filter is made for three quarters of a dot: a dot still rises to the
// tone's full level through it when the speed is judged a little slow, and
// the noise it lets through is hardly more.
constexpr double kBoxShare = 0.75;
constexpr double kBoxStep = 1.25;
constexpr double kLongestMark = 4.5;  // dots
constexpr std::size_t kMeasuredRuns = 8;
constexpr double kGuessedUnit = 1.2 / 20;  // at most, before then
constexpr double kFastestUnit = 1.2 / 60;
constexpr double kMarkTrack = 0.04;    // seconds: the tone's level followed in a mark ...
constexpr double kPlateau = 0.7;       // ... where it is at least so high (not on a flank)
constexpr double kPauseTrack = 0.15;   // seconds: the pauses' level followed ...
constexpr double kFloorShare = 0.3;    // ... where it lies this low (not on a rising flank)
constexpr double kHighDecay = 3.0;     // seconds: the tone's level sinks in a pause ...
constexpr double kHighDecayFor = 1.5;  // ... for so long at most
constexpr double kFadeMemory = 0.3;    // seconds
constexpr double kFadeEvidence = 3.5;  // over the pauses' level: more than noise gives
constexpr double kFadeHeadroom = 1.3;
constexpr double kFadeFollow = 0.2;
constexpr double kDeepestFade = 0.03;  // of the level (30 dB): deeper is the end of a signal, not a fade     // seconds
constexpr double kLeastContrast = 2.5;  // the tone's level at least so far over the pauses'
constexpr double kLowestPoint = 0.3;    // share of the way from pause to tone, at least
constexpr double kHysteresis = 0.15;    // share of the point
constexpr double kTuneShare = 0.5;      // of the offset a mark shows
constexpr double kMostDetune = 40;      // Hz from the tone the search found
constexpr double kSteadyTurn = 0.5;     // of the tone's level squared, on average
constexpr double kLeastTurns = 8;
// Dots a change must hold: longer while the speed is still a guess.
constexpr double kHold = 0.18;
constexpr double kFirstHold = 0.25;
constexpr double kLevelMark = 0.5;       // dots of a mark's level, after its rise, show the tone's level ...
constexpr double kMarkLevelShare = 0.5;  // ... and moves it so far towards its peak
constexpr double kEvenPlateau = 0.5;     // its lowest level at least so much of its mean
constexpr double kShortMarkLevel = 0.7;  // of the level followed: a shorter mark is timed at half this at least

}  // namespace

Keyer::Keyer(double workRate, double toneHz, double levelDb)
    : workRate_(workRate),
      toneHz_(toneHz),
      foundHz_(toneHz),
      step_(std::polar(1.0, -2 * std::numbers::pi * toneHz / workRate)),
      envelopeStep_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(workRate / kEnvelopeRate)))),
      envelopeRate_(workRate / static_cast<double>(envelopeStep_)) {
    SetBox(static_cast<std::size_t>(std::lround(kBoxShare * kFirstUnit * workRate)));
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
    smooth_ = std::max<std::size_t>(1, box_ / 3);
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
    const Complex level = sum2_ / static_cast<double>(smooth_);
    // Inside a mark the level turns as fast as the tone lies off the
    // frequency mixed down by: summed over the mark, the turn tunes the
    // keyer to the tone, so that the narrow filter does not lose it.
    if (mark_ && static_cast<double>(runLength_) / envelopeRate_ > static_cast<double>(box_ + smooth_) / workRate_) {
        turn_ += level * std::conj(lastLevel_);
        turnWeight_ += 1;
    }
    lastLevel_ = level;
    Envelope(std::abs(level), reader, out);
}

void Keyer::Tune() {
    // Only a mark at the tone's level, not one of noise.
    if (turnWeight_ >= kLeastTurns && std::abs(turn_) > kSteadyTurn * high_ * high_ * turnWeight_) {
        const double offset = std::arg(turn_) * envelopeRate_ / (2 * std::numbers::pi);
        toneHz_ = std::clamp(toneHz_ + kTuneShare * offset, foundHz_ - kMostDetune, foundHz_ + kMostDetune);
        step_ = std::polar(1.0, -2 * std::numbers::pi * toneHz_ / workRate_);
    }
    turn_ = {};
    turnWeight_ = 0;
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
    const bool raw = mark_ ? e > off : e > on && !quiet_;
    const double dt = 1.0 / envelopeRate_;
    const double rise = static_cast<double>(box_ + smooth_) / workRate_;
    const double runSeconds = static_cast<double>(runLength_) * dt;
    // The levels a moment ago: within a mark, those of a moment ago lie
    // after its rise and before its fall (which begins before the level
    // crosses the point) while the mark goes on.
    ++steps_;
    recent_[steps_ % kRecent] = e;
    const auto riseSteps = std::min(kRecent / 4, static_cast<std::size_t>(std::ceil(rise * envelopeRate_)));
    const double before = recent_[(steps_ - std::min(steps_, riseSteps)) % kRecent];
    if (mark_ && raw && runSeconds > rise / 2 && e > kPlateau * high_) {
        high_ += (e - high_) * std::min(1.0, dt / kMarkTrack);
    } else if (!mark_ && !raw && runSeconds > rise && e < low_ + kFloorShare * span) {
        low_ += (e - low_) * std::min(1.0, dt / kPauseTrack);
    }
    if (!mark_ && !raw && runSeconds > rise && runSeconds < kHighDecayFor) high_ *= std::exp(-dt / kHighDecay);
    if (mark_ && raw && runSeconds > 2 * rise) {
        plateauSum_ += before;
        plateauLow_ = plateauCount_ == 0 ? before : std::min(plateauLow_, before);
        ++plateauCount_;
    }
    // A fade: the pause holds marks too weak for the point. What rises out
    // of the noise in it, far more than noise does, is the tone's level now.
    if (!mark_) {
        pausePeak_ = std::max(e, pausePeak_ * std::exp(-dt / kFadeMemory));
        if (!quiet_ && pausePeak_ > kFadeEvidence * low_ && pausePeak_ > kDeepestFade * high_ &&
            high_ > kFadeHeadroom * pausePeak_)
            high_ += (kFadeHeadroom * pausePeak_ - high_) * std::min(1.0, dt / kFadeFollow);
    } else {
        pausePeak_ = 0;
    }
    high_ = std::max(high_, kLeastContrast * low_);

    ++runLength_;
    ++sinceMark_;
    // Until the reader has measured the hand, the filter stays made for a
    // fast one: a speed only hinted (or guessed) too slow would smear it.
    const double unit = reader.Runs() >= kMeasuredRuns ? reader.Unit() : std::min(reader.Unit(), kGuessedUnit);
    const double holdShare = reader.Runs() >= kMeasuredRuns ? kHold : kFirstHold;
    const auto hold = std::max<std::size_t>(2, static_cast<std::size_t>(holdShare * unit * envelopeRate_));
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
            const std::size_t edgeStep = steps_ + 1 - runLength_ + edge;
            const double shift = Shift();
            double seconds = static_cast<double>(edge) * dt;
            seconds = mark_ ? std::max(0.3 * seconds, seconds - shift) : seconds + shift;
            if (!mark_) {
                // The pause is given with the mark after it, once both are
                // timed by that mark's own level.
                pendingPause_ = seconds;
                markStart_ = edgeStep;
            } else {
                Tune();
                Retime(seconds, edgeStep, riseSteps, reader, out);
                // The level of a dash, after its rise and before its fall,
                // is the tone's level as it is now: a fade that sank below
                // the level followed within marks is caught here, dash by
                // dash.
                // Not where it sank far within the mark: marks run together
                // through a filter too wide for the hand.
                if (static_cast<double>(plateauCount_) * dt > kLevelMark * unit &&
                    plateauLow_ > kEvenPlateau * plateauSum_ / static_cast<double>(plateauCount_))
                    high_ += (plateauSum_ / static_cast<double>(plateauCount_) - high_) * kMarkLevelShare;
                plateauSum_ = 0;
                plateauCount_ = 0;
            }
            mark_ = raw;
            runLength_ -= edge;
            against_ = 0;
            dither_ = 0;
            if (mark_) sinceMark_ = 0;
        }
    }
    // A mark longer than any sign's element: the filter is far too wide
    // for the hand (its pauses are filled in), and narrows at once.
    if (mark_ && static_cast<double>(runLength_) * dt > kLongestMark * unitForBox_ && unitForBox_ > kFastestUnit) {
        unitForBox_ = std::max(kFastestUnit, unitForBox_ / 2);
        SetBox(static_cast<std::size_t>(std::lround(kBoxShare * unitForBox_ * workRate_)));
    }
    // The filter follows the speed, changed only where it holds nothing
    // but pause, so that no mark is cut or stretched by the change.
    if (!mark_ && against_ == 0) {
        // A step at a time: a speed misjudged in a burst of noise does not
        // throw the filter far off.
        const double wantedUnit = std::clamp(unit, unitForBox_ / kBoxStep, unitForBox_ * kBoxStep);
        const auto wanted = static_cast<std::size_t>(std::lround(kBoxShare * wantedUnit * workRate_));
        if (std::abs(std::log(unit / unitForBox_)) > 0.1 && static_cast<double>(runLength_) * dt > 2 * (rise + unit)) {
            SetBox(wanted);
            unitForBox_ = wantedUnit;
        }
        reader.Pause(static_cast<double>(runLength_) * dt, out);
    }
}

// A mark has ended: its edges are put where the filter's output crossed
// half of the mark's own level, rising and falling. The filter's output
// rises and falls evenly over the same time, so that those crossings lie
// as far apart as the mark was long, however strong the tone is against
// the level followed: a mark in a fade comes out neither shorter nor
// longer, nor the pauses beside it. Where the levels held do not reach
// back far enough, the edges found by the point stand.
void Keyer::Retime(double markSeconds, std::size_t endStep, std::size_t riseSteps, LetterReader& reader, Text& out) {
    const double dt = 1.0 / envelopeRate_;
    double level = 0;
    if (plateauCount_ > 0 && plateauLow_ > kEvenPlateau * plateauSum_ / static_cast<double>(plateauCount_)) {
        level = plateauSum_ / static_cast<double>(plateauCount_);
    } else {
        // A mark too short to rise to the tone's level through the filter
        // (a dot while the filter is still made for a slower hand) shows
        // less than that level at its peak.
        for (std::size_t i = markStart_; i <= steps_; ++i) level = std::max(level, recent_[i % kRecent]);
        level = std::max(level, kShortMarkLevel * high_);
    }
    ++marksEnded_;
    lastMarkLevel_ = level;
    const double half = level / 2;
    // From the edges found by the point, to where the output crossed half
    // the level: back where it already stood above, on where not yet.
    const std::size_t oldest = steps_ >= kRecent - 1 ? steps_ - (kRecent - 2) : 1;
    // Not back into the mark before, where the pause between them did not
    // sink below half of this one's level.
    const std::size_t first =
        std::max({oldest, markStart_ > 2 * riseSteps ? markStart_ - 2 * riseSteps : 1, lastEnd_ + 1});
    auto at = [&](std::size_t i) { return recent_[i % kRecent]; };
    auto between = [&](std::size_t i) {  // the crossing between steps i - 1 and i
        const double a = at(i - 1);
        const double b = at(i);
        return static_cast<double>(i - 1) + (b != a ? std::clamp((half - a) / (b - a), 0.0, 1.0) : 0.5);
    };
    double rising = -1;
    double falling = -1;
    if (level > 0 && markStart_ >= first && endStep <= steps_ && markStart_ < endStep) {
        std::size_t i = markStart_;
        if (at(i) >= half) {
            while (i > first && at(i - 1) >= half) --i;
            if (i > first) rising = between(i);
        } else {
            while (i < endStep && at(i) < half) ++i;
            if (i < endStep) rising = between(i);
        }
        std::size_t j = endStep;
        if (at(j) < half) {
            while (j > markStart_ && at(j - 1) < half) --j;
            if (j > markStart_) falling = between(j);
        } else {
            while (j < steps_ && at(j) >= half) ++j;
            if (at(j) < half) falling = between(j);
        }
    }
    if (rising >= 0 && falling > rising && (lastFall_ < 0 || rising > lastFall_)) {
        const double pause = lastFall_ >= 0 ? (rising - lastFall_) * dt : pendingPause_;
        if (hasPause_) reader.Run(false, pause, out);
        reader.Run(true, (falling - rising) * dt, out);
        lastFall_ = falling;
    } else {
        if (hasPause_) reader.Run(false, pendingPause_, out);
        reader.Run(true, markSeconds, out);
        lastFall_ = -1;
    }
    hasPause_ = true;
    lastEnd_ = endStep;
}

void Keyer::Finish(LetterReader& reader, Text& out) {
    // What the filter holds, followed by silence.
    for (std::size_t i = 0; i < box_ + smooth_ + envelopeStep_; ++i) Add(0.0f, reader, out);
    const double dt = 1.0 / envelopeRate_;
    if (mark_) {
        if (hasPause_) reader.Run(false, pendingPause_, out);
        reader.Run(true, std::max(0.3 * runLength_ * dt, static_cast<double>(runLength_) * dt - Shift()), out);
    }
    reader.Finish(out);
}

}  // namespace lettrix::sound

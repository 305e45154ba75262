// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/letter_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#ifdef LISTEN_DEBUG
#include <cstdio>
#endif

#include "core/codes/morse.h"

namespace lettrix::sound {
namespace {

// The dot lengths followed: 60 down to 5 wpm.
const double kFastestLog = std::log(1.2 / 60);
const double kStepLog = std::log(12.0) / 62;
constexpr double kPriorWpm = 20;
constexpr double kPriorWidth = 0.5;  // log units: how firmly the start leans to the prior speed
// A hand keeps its element lengths within about 15 %; the edges of a mark
// heard in noise wander by a few milliseconds besides.
constexpr double kHandSpread = 0.15;
constexpr double kEdgeSpread = 0.006;  // seconds
constexpr double kLongPauseCost = 0.5;
constexpr double kMisfitCost = 9;  // at most, for a crackle or a slip
constexpr double kBlipShare = 0.5;
constexpr double kBlipCost = 4;
constexpr int kDriftStates = 2;    // a step of the path without a jump
constexpr double kDriftCost = 0.5;  // per state squared
constexpr double kJumpCost = 8;
// A mark or a pause shorter than this (in dots) is noise torn into the
// keying, not a sign.
constexpr double kTornShare = 0.4;
constexpr double kDashSplit = 1.7320508;  // sqrt 3: between dot and dash
constexpr double kLetterSplit = 2.0;      // units: inside a letter below, between letters above
constexpr double kLetterAtLeast = 2.5;    // units: a pause between letters costs nothing from here
constexpr double kReadAfter = 2.5;        // units of pause after a letter before it is read
// The first letters of a signal wait until its speed is known this well.
constexpr std::size_t kSureMarks = 6;
constexpr double kSureSeconds = 0.8;
constexpr std::size_t kMostHeld = 96;
// A pause this long (seconds, and in units) ends a signal; longer still
// starts a new line.
constexpr double kSignalEndSeconds = 1.0;
constexpr double kSignalEndUnits = 15;
constexpr double kNewLineSeconds = 5.0;
constexpr double kNewLineUnits = 30;
// Pauses between words are 7/3 of those between letters (the ratio
// Farnsworth spacing keeps too).
constexpr double kWordRatio = 7.0 / 3;
constexpr double kWordCost = 0.05;
constexpr double kGapCostCap = 0.8;
constexpr std::size_t kFitRuns = 12;
constexpr double kSkewFollow = 0.1;
constexpr double kMostSkew = 0.3;  // units

double LogUnit(std::size_t state) { return kFastestLog + kStepLog * static_cast<double>(state); }

double Square(double x) { return x * x; }

}  // namespace

LetterReader::LetterReader(double hintUnit) {
    const double prior = std::log(hintUnit > 0 ? hintUnit : 1.2 / kPriorWpm);
    for (std::size_t s = 0; s < kStates; ++s) cost_[s] = Square((LogUnit(s) - prior) / kPriorWidth);
    best_ = Best();
}

double LetterReader::Unit() const { return std::exp(LogUnit(best_)); }

std::size_t LetterReader::Best() const {
    return static_cast<std::size_t>(std::min_element(cost_.begin(), cost_.end()) - cost_.begin());
}

void LetterReader::Step(const Held& run) {
    const double l = std::log(std::max(run.seconds, 1e-4));
    const double spread = Square(kHandSpread) + Square(kEdgeSpread / std::max(run.seconds, 1e-4));
    std::array<double, kStates> emit{};
    for (std::size_t s = 0; s < kStates; ++s) {
        const double u = LogUnit(s);
        double c = 0;
        if (run.mark) {
            c = std::min(Square(l - u), Square(l - u - std::log(3.0))) / spread;
        } else {
            const double inner = Square(l - u) / spread;
            const double split = u + std::log(kLetterAtLeast);
            const double longer = l >= split ? kLongPauseCost : Square(split - l) / spread + kLongPauseCost;
            c = std::min(inner, longer);
        }
        // Much shorter than a dot: a blip of noise or a drop-out, which says
        // nothing of the speed.
        if (l < u + std::log(kBlipShare)) c = kBlipCost;
        emit[s] = std::min(c, kMisfitCost);
    }
    const double lowest = cost_[best_];
    std::array<double, kStates> next{};
    std::array<std::uint8_t, kStates> from{};
    for (std::size_t j = 0; j < kStates; ++j) {
        double c = lowest + kJumpCost;
        std::size_t f = best_;
        const std::size_t first = j >= kDriftStates ? j - kDriftStates : 0;
        const std::size_t last = std::min(kStates - 1, j + kDriftStates);
        for (std::size_t i = first; i <= last; ++i) {
            const double d = cost_[i] + kDriftCost * Square(static_cast<double>(i) - static_cast<double>(j));
            if (d < c) {
                c = d;
                f = i;
            }
        }
        next[j] = c + emit[j];
        from[j] = static_cast<std::uint8_t>(f);
    }
    const double floor = *std::min_element(next.begin(), next.end());
    ++runs_;
    fit_ += (floor - fit_) / static_cast<double>(std::min<std::size_t>(runs_, kFitRuns));
    for (std::size_t s = 0; s < kStates; ++s) cost_[s] = next[s] - floor;
    best_ = Best();
    from_.push_back(from);
}

void LetterReader::Run(bool mark, double seconds, Text& out) {
#ifdef LISTEN_DEBUG
    std::fprintf(stderr, "%s%.0f(u%.0f) ", mark ? "+" : "-", seconds * 1000, Unit() * 1000);
#endif
    // Marks come out a little longer or shorter than sent, and the pauses
    // by as much the other way; how much is learnt from dots and the pauses
    // inside letters that follow them, which were sent equally long.
    const double unit = Unit();
    const double raw = seconds;
    seconds = std::max(0.2 * raw, raw + (mark ? -1 : 1) * skew_ * unit);
    if (mark) {
        lastMark_ = raw;
    } else if (lastMark_ > 0) {
        if (lastMark_ < kDashSplit * unit && raw < kLetterSplit * unit) {
            const double skew = (lastMark_ - raw) / 2 / unit;
            skew_ = std::clamp(skew_ + (skew - skew_) * kSkewFollow, -kMostSkew, kMostSkew);
        }
        lastMark_ = 0;
    }
    if (!mark && held_.empty()) {
        // The pause after a letter already read: the one before the next
        // (a pause between words of a slow Farnsworth hand may have ended
        // the signal, and still be a pause between words).
        if (inSignal_) Step({false, seconds});
        gapBefore_ = signsInLine_ > 0 && !pendingLine_ ? seconds / unit : -1;
        if (inSignal_) signalStart_ += seconds;
        return;
    }
    if (mark && !inSignal_) {
        inSignal_ = true;
        signalStart_ = 0;
        signalMarks_ = 0;
    }
    signalStart_ += seconds;
    if (mark) ++signalMarks_;
    held_.push_back({mark, seconds});
    Step(held_.back());
    if (held_.size() >= kMostHeld && mark) Read(out);
}

void LetterReader::Pause(double seconds, Text& out) {
    if (!inSignal_) return;
    const double unit = Unit();
    const bool ends = seconds > std::max(kSignalEndSeconds, kSignalEndUnits * unit);
    const bool sure = signalMarks_ >= kSureMarks || signalStart_ + seconds >= kSureSeconds;
    if (!held_.empty() && seconds > kReadAfter * unit && (sure || ends)) Read(out);
    if (ends) inSignal_ = false;
    if (seconds > std::max(kNewLineSeconds, kNewLineUnits * unit) && signsInLine_ > 0) {
        pendingLine_ = true;
        signsInLine_ = 0;
    }
}

void LetterReader::Finish(Text& out) {
    if (!held_.empty()) Read(out);
}

void LetterReader::Read(Text& out) {
    // The dot length of each held run along the cheapest path.
    std::vector<double> units(held_.size());
    std::size_t state = best_;
    for (std::size_t i = held_.size(); i-- > 0;) {
        units[i] = std::exp(LogUnit(state));
        state = from_[i][state];
    }
    // Torn runs joined: a crackle in a pause, a pause torn into a dash.
    std::vector<Held> runs;
    std::vector<double> runUnits;
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const Held& r = held_[i];
        const bool torn = r.seconds < kTornShare * units[i];
        if (torn && !runs.empty() && runs.back().mark != r.mark) {
            // Joins the run before, and the one after with it.
            runs.back().seconds += r.seconds;
            if (i + 1 < held_.size()) runs.back().seconds += held_[++i].seconds;
            continue;
        }
        if (torn && r.mark && runs.empty() && (i + 1 >= held_.size() || held_[i + 1].seconds > kLetterSplit * units[i])) {
            // A lone crackle before the first sign.
            if (i + 1 < held_.size()) ++i;
            continue;
        }
        if (!runs.empty() && runs.back().mark == r.mark) {
            runs.back().seconds += r.seconds;
            continue;
        }
        runs.push_back(r);
        runUnits.push_back(units[i]);
    }
    Text sign;
    double gapBefore = gapBefore_;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double u = runUnits[i];
        if (runs[i].mark) {
            sign += runs[i].seconds > kDashSplit * u ? '-' : '.';
        } else if (runs[i].seconds > kLetterSplit * u) {
            if (!sign.empty()) Letter(sign, gapBefore, out);
            sign.clear();
            gapBefore = runs[i].seconds / u;
        }
    }
    if (!sign.empty()) Letter(sign, gapBefore, out);
    gapBefore_ = -1;
    held_.clear();
    from_.clear();
}

void LetterReader::Letter(const Text& sign, double gapBefore, Text& out) {
#ifdef LISTEN_DEBUG
    std::fprintf(stderr, "\n  [%s gap %.1f L %.1f]\n", sign.c_str(), gapBefore, letterGap_);
#endif
    const bool word = gapBefore > 0 && WordGap(gapBefore);
    if (pendingLine_ && signs > 0)
        out += "\r\n";
    else if (word && signsInLine_ > 0)
        out += ' ';
    pendingLine_ = false;
    const TextView reading = sign.size() <= 9 ? MorseReading(sign) : TextView();
    if (reading.empty()) {
        out += '?';
        ++unreadable;
    } else {
        out += reading;
    }
    ++signs;
    ++signsInLine_;
}

bool LetterReader::WordGap(double units) {
    longGaps_[longGapCount_ % longGaps_.size()] = units;
    ++longGapCount_;
    const std::size_t n = std::min(longGapCount_, longGaps_.size());
    // The pause between letters that best explains the last pauses as
    // pauses between letters or between words; a normal hand's 3 units
    // count as one pause more.
    double bestCost = std::numeric_limits<double>::max();
    double bestLog = std::log(3.0);
    for (double lg = std::log(2.0); lg <= std::log(80.0); lg += 0.03) {
        double c = Square(lg - std::log(3.0));
        for (std::size_t i = 0; i < n; ++i) {
            const double l = std::log(longGaps_[i]);
            c += std::min({Square(l - lg), Square(l - lg - std::log(kWordRatio)) + kWordCost, kGapCostCap});
        }
        if (c < bestCost) {
            bestCost = c;
            bestLog = lg;
        }
    }
    letterGap_ = std::exp(bestLog);
    return units > std::sqrt(kWordRatio) * letterGap_;
}

}  // namespace lettrix::sound

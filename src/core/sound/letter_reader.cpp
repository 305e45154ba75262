// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/letter_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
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
constexpr double kLongPauseCost = 1.2;
constexpr double kMisfitCost = 9;  // at most, for a crackle or a slip
constexpr double kBlipShare = 0.5;
constexpr double kBlipCost = 4;
constexpr int kDriftStates = 2;     // a step of the path without a jump
constexpr double kDriftCost = 0.5;  // per state squared
constexpr double kJumpCost = 8;
// A mark or a pause shorter than this (in dots) is noise torn into the
// keying, not a sign.
constexpr double kTornShare = 0.4;
constexpr double kDashSplit = 1.7320508;  // sqrt 3: between dot and dash
constexpr double kLetterSplit = 2.0;      // units: inside a letter below, between letters above
constexpr double kLetterAtLeast = 2.5;    // units: a pause between letters costs nothing from here
constexpr double kReadAfter = 2.5;        // units of pause after a letter before it is read
// The last letter read is written once the pause after it is this long
// (units, or seconds where that is shorter).
constexpr double kReadAllUnits = 5;
constexpr double kReadAllSeconds = 0.5;
// Otherwise letters are written once they ended this long ago (seconds).
constexpr double kHoldSeconds = 0.6;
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
// Farnsworth spacing keeps too). A hand's pauses scatter by about a fifth;
// about a quarter of its long pauses are between words.
constexpr double kWordRatio = 7.0 / 3;
constexpr double kGapSpread = 0.2;  // log units
constexpr double kWordShare = 0.25;
constexpr double kGapMisfit = 4;  // at most, for a pause that fits neither
// The pause between letters of an even hand is 3 dots, give or take a
// quarter; one stretched further (Farnsworth) costs as much as this at all.
constexpr double kEvenLetterGap = 3;
constexpr double kEvenWidth = 0.25;  // log units
constexpr double kStretchedCost = 2.5;
constexpr double kShortestLetterGap = 2;
constexpr double kLongestLetterGap = 120;
constexpr double kFitStep = 0.02;  // log units
// A spacing that would have judged a pause written otherwise costs this
// much more for it: what was written stands unless much speaks against it.
constexpr double kJudgedOtherwise = 1;
// Until a hand has made this many long pauses, one longer than an even
// hand's pause between letters is judged with the next one.
constexpr std::size_t kSettledGaps = 4;
constexpr double kEvenLongest = 4.5;  // dot lengths
// The letter after such a pause waits for the pause after it, until that is
// clearly the longer of the two, or for this long at most.
constexpr double kClearlyLonger = 1.5;
constexpr double kLongestWait = 0.6;  // seconds
constexpr double kSkewFollow = 0.1;
constexpr double kMostSkew = 0.3;  // units
constexpr double kPairRatio = 1.7;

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
    // inside letters that follow them, which were sent equally long; the
    // first few such pairs count fully, so that the first letters of a
    // hand are read with it already.
    const double unit = Unit();
    const double raw = seconds;
    if (mark) {
        lastMark_ = raw;
    } else if (lastMark_ > 0) {
        // A dot and the pause after it in a letter: the two lie near each
        // other whatever the speed (a dash and a pause do not), so a guess
        // of the speed cannot pair a dash with a pause.
        if (lastMark_ < kDashSplit * unit && raw < kLetterSplit * unit && lastMark_ < kPairRatio * raw &&
            raw < kPairRatio * lastMark_) {
            const double skew = (lastMark_ - raw) / 2 / unit;
            ++skewPairs_;
            const double follow = std::max(kSkewFollow, 1.0 / static_cast<double>(skewPairs_));
            skew_ = std::clamp(skew_ + (skew - skew_) * follow, -kMostSkew, kMostSkew);
        }
        lastMark_ = 0;
    }
    seconds = std::max(0.2 * raw, raw + (mark ? -1 : 1) * skew_ * unit);
    if (!mark && held_.empty()) {
        // The pause after a letter already read: the one before the next
        // (a pause between words of a slow Farnsworth hand may have ended
        // the signal, and still be a pause between words).
        if (inSignal_) Step({false, seconds});
        from_.clear();  // the path through it is not traced back
        gapBefore_ = signsInLine_ + waiting_.size() > 0 && !pendingLine_ ? seconds : -1;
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
    if (held_.size() >= kMostHeld && mark) Read(true, 0, out);
}

void LetterReader::Pause(double seconds, Text& out) {
    const double unit = Unit();
    if (seconds > std::max(kNewLineSeconds, kNewLineUnits * unit) && signsInLine_ + waiting_.size() > 0 &&
        held_.empty()) {
        Write(-1, out);
        pendingLine_ = true;
        signsInLine_ = 0;
    }
    if (!inSignal_) return;
    const bool ends = seconds > std::max(kSignalEndSeconds, kSignalEndUnits * unit);
    const bool sure = signalMarks_ >= kSureMarks || signalStart_ + seconds >= kSureSeconds;
    if (!held_.empty() && seconds > kReadAfter * unit && (sure || ends)) {
        // Read at once, the letters just ended held back until the pause
        // after the last is longer than any inside a letter of a hand half
        // as fast.
        const bool all = ends || seconds > std::min(kReadAllUnits * unit, kReadAllSeconds);
        if (all || held_.size() != readHeld_ || seconds >= dueAt_) Read(all, seconds, out);
    }
    if (held_.empty() && !waiting_.empty()) Write(seconds / Unit(), out);
    if (ends) inSignal_ = false;
}

void LetterReader::Finish(Text& out) {
    if (!held_.empty()) Read(true, 0, out);
    Write(-1, out);
}

void LetterReader::Read(bool all, double pauseNow, Text& out) {
    // The dot length of each held run along the cheapest path.
    std::vector<double> units(held_.size());
    std::size_t state = best_;
    for (std::size_t i = held_.size(); i-- > 0;) {
        units[i] = std::exp(LogUnit(state));
        state = from_[i][state];
    }
    // Torn runs joined: a crackle in a pause, a pause torn into a dash.
    struct Joined {
        Held run;
        double unit;
        std::size_t first;  // in held_
    };
    std::vector<Joined> runs;
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const Held& r = held_[i];
        const bool torn = r.seconds < kTornShare * units[i];
        if (torn && !runs.empty() && runs.back().run.mark != r.mark) {
            // Joins the run before, and the one after with it.
            runs.back().run.seconds += r.seconds;
            if (i + 1 < held_.size()) runs.back().run.seconds += held_[++i].seconds;
            continue;
        }
        if (torn && r.mark && runs.empty() &&
            (i + 1 >= held_.size() || held_[i + 1].seconds > kLetterSplit * units[i])) {
            // A lone crackle before the first sign.
            if (i + 1 < held_.size()) ++i;
            continue;
        }
        if (!runs.empty() && runs.back().run.mark == r.mark) {
            runs.back().run.seconds += r.seconds;
            continue;
        }
        runs.push_back({r, units[i], i});
    }
    // The letters, each with the pause before it in its own dot lengths.
    struct Found {
        Waiting letter;
        std::size_t first;  // its first run in held_
        std::size_t last;   // its last mark
        double gapSeconds;
    };
    std::vector<Found> found;
    double gapBefore = gapBefore_;
    bool inLetter = false;
    for (const Joined& j : runs) {
        if (j.run.mark) {
            if (!inLetter) found.push_back({{Text(), gapBefore >= 0 ? gapBefore / j.unit : -1}, j.first, 0, gapBefore});
            inLetter = true;
            found.back().last = j.first;
            found.back().letter.sign += j.run.seconds > kDashSplit * j.unit ? '-' : '.';
        } else if (j.run.seconds > kLetterSplit * j.unit) {
            inLetter = false;
            gapBefore = j.run.seconds;
        }
    }
    // Letters ended less than a moment ago are held back unless all is to
    // be read: the marks after them may show they were read at a speed the
    // hand had left (its first dots taken for dashes, its pauses inside a
    // letter for pauses between letters).
    std::vector<double> after(held_.size() + 1, pauseNow);  // seconds from the end of each run to now
    for (std::size_t i = held_.size(); i-- > 0;)
        after[i] = after[i + 1] + (i + 1 < held_.size() ? held_[i + 1].seconds : 0);
    std::size_t keep = 0;
    while (keep < found.size() && (all || after[found[keep].last] >= kHoldSeconds)) ++keep;
    for (std::size_t k = 0; k < keep; ++k) waiting_.push_back(found[k].letter);
#ifdef LISTEN_DEBUG
    std::fprintf(stderr, "{read %s %.3f: %zu of %zu}", all ? "all" : "some", pauseNow, keep, found.size());
#endif
    if (keep == found.size()) {
        gapBefore_ = -1;
        held_.clear();
        from_.clear();
    } else {
        const auto first = static_cast<std::ptrdiff_t>(found[keep].first);
        gapBefore_ = found[keep].gapSeconds;
        // Read again once the first letter held back is due.
        dueAt_ = pauseNow + kHoldSeconds - after[found[keep].last];
        held_.erase(held_.begin(), held_.begin() + first);
        from_.erase(from_.begin(), from_.begin() + first);
    }
    readHeld_ = held_.size();
    Write(0, out);
}

bool LetterReader::Settled() const { return longGapCount_ >= kSettledGaps; }

void LetterReader::Write(double pauseAfter, Text& out) {
    std::size_t done = 0;
    for (; done < waiting_.size(); ++done) {
        const Waiting& letter = waiting_[done];
        if (letter.gapBefore < 0 || signsInLine_ == 0 || pendingLine_) {
            Letter(letter, false, out);
            continue;
        }
        std::array<HandPause, std::tuple_size_v<decltype(longGaps_)> + 2> gaps{};
        const std::size_t known = std::min(longGapCount_, longGaps_.size());
        std::copy_n(longGaps_.begin(), known, gaps.begin());
        gaps[known] = {letter.gapBefore, HandPause::Open};
        std::size_t count = known + 1;
        if (!Settled() && letter.gapBefore > kEvenLongest) {
            // Doubtful: the pause after the letter tells more.
            if (done + 1 < waiting_.size()) {
                if (waiting_[done + 1].gapBefore > 0) gaps[count++] = {waiting_[done + 1].gapBefore, HandPause::Open};
            } else if (pauseAfter >= 0 && pauseAfter < kClearlyLonger * letter.gapBefore &&
                       pauseAfter * Unit() < kLongestWait) {
                break;
            }
        }
        const double letterGap = FitLetterGap(gaps.data(), count);
        const bool word = WordPause(letter.gapBefore, letterGap);
        Letter(letter, word, out);
        longGaps_[longGapCount_ % longGaps_.size()] = {letter.gapBefore, word ? HandPause::Words : HandPause::Letters};
        ++longGapCount_;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(done));
}

void LetterReader::Letter(const Waiting& letter, bool word, Text& out) {
#ifdef LISTEN_DEBUG
    std::fprintf(stderr, "\n  [%s gap %.1f%s]\n", letter.sign.c_str(), letter.gapBefore, word ? " word" : "");
#endif
    if (pendingLine_ && signs > 0)
        out += "\r\n";
    else if (word && signsInLine_ > 0)
        out += ' ';
    pendingLine_ = false;
    const TextView reading = letter.sign.size() <= 9 ? MorseReading(letter.sign) : TextView();
    if (reading.empty()) {
        out += '?';
        ++unreadable;
    } else {
        out += reading;
    }
    ++signs;
    ++signsInLine_;
}

namespace {

// What a pause of log length `l` costs as one between letters of log
// length `letter`, or as one between words.
double GapCost(double l, double letter, bool word) {
    const double d = l - letter - (word ? std::log(kWordRatio) : 0.0);
    return Square(d) / (2 * Square(kGapSpread)) - std::log(word ? kWordShare : 1 - kWordShare);
}

}  // namespace

double FitLetterGap(const HandPause* pauses, std::size_t count) {
    double bestCost = std::numeric_limits<double>::max();
    double best = std::log(kEvenLetterGap);
    for (double lg = std::log(kShortestLetterGap); lg <= std::log(kLongestLetterGap); lg += kFitStep) {
        double c = std::min(Square((lg - std::log(kEvenLetterGap)) / kEvenWidth), kStretchedCost);
        for (std::size_t i = 0; i < count; ++i) {
            const double l = std::log(pauses[i].units);
            const double letters = GapCost(l, lg, false) + (pauses[i].kind == HandPause::Words ? kJudgedOtherwise : 0);
            const double words = GapCost(l, lg, true) + (pauses[i].kind == HandPause::Letters ? kJudgedOtherwise : 0);
            c += std::min({letters, words, kGapMisfit});
        }
        if (c < bestCost) {
            bestCost = c;
            best = lg;
        }
    }
    return std::exp(best);
}

bool WordPause(double units, double letterGap) {
    const double l = std::log(units);
    const double lg = std::log(letterGap);
    return GapCost(l, lg, true) < GapCost(l, lg, false);
}

}  // namespace lettrix::sound

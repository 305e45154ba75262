// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/practice/sending.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/messages.h"

namespace lettrix::practice {
namespace {

constexpr double kDashSplit = 1.7320508;  // sqrt 3: between a dot and a dash
constexpr double kOneKind = 1.6;          // marks within this ratio are all of one kind
constexpr int kRounds = 8;                // of the two-group split
constexpr double kDotFollow = 0.3;        // of a new dot's length taken into the hand's dot

struct Sums {
    std::size_t count = 0;
    double sum = 0;
    double squares = 0;
    void Add(double x) {
        ++count;
        sum += x;
        squares += x * x;
    }
    double Mean() const { return count > 0 ? sum / static_cast<double>(count) : 0; }
    double Spread() const {
        if (count < 2) return 0;
        const double m = Mean();
        const double variance = std::max(0.0, squares / static_cast<double>(count) - m * m);
        return m > 0 ? std::sqrt(variance) / m : 0;
    }
};

// Two groups of lengths, short and long, by their logarithms: the split
// starts at `split` and moves to halfway between the groups' means.
double SplitTwo(const std::vector<double>& lengths, double split) {
    for (int round = 0; round < kRounds; ++round) {
        double lowSum = 0;
        double highSum = 0;
        std::size_t low = 0;
        std::size_t high = 0;
        for (double x : lengths) {
            if (x < split) {
                lowSum += std::log(x);
                ++low;
            } else {
                highSum += std::log(x);
                ++high;
            }
        }
        if (low == 0 || high == 0) break;
        split = std::exp((lowSum / static_cast<double>(low) + highSum / static_cast<double>(high)) / 2);
    }
    return split;
}

// "2,1" (one decimal, German comma).
Text Decimal(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", x);
    Text t(buffer);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

}  // namespace

TimingAnalysis AnalyseTiming(const std::vector<KeyRun>& runs, double hintDot) {
    TimingAnalysis result;
    std::vector<double> marks;
    double shortest = 0;
    double longest = 0;
    for (const KeyRun& r : runs) {
        if (!r.mark || r.seconds <= 0) continue;
        marks.push_back(r.seconds);
        shortest = marks.size() == 1 ? r.seconds : std::min(shortest, r.seconds);
        longest = std::max(longest, r.seconds);
    }
    if (marks.empty()) return result;

    // Dots and dashes: two groups, unless all marks are alike; then the
    // speed the reader follows tells which they are.
    double markSplit = 0;
    if (longest < kOneKind * shortest) {
        double sum = 0;
        for (double m : marks) sum += m;
        const bool dashes = sum / static_cast<double>(marks.size()) > kDashSplit * hintDot;
        markSplit = dashes ? 0 : 2 * longest;
    } else {
        markSplit = SplitTwo(marks, std::sqrt(shortest * longest));
    }
    Sums dots;
    Sums dashes;
    for (double m : marks) (m < markSplit ? dots : dashes).Add(m);
    const double markDot = dots.count > 0 ? dots.Mean() : dashes.Mean() / 3;

    // Pauses: those inside letters and the longer ones, starting from the
    // dot the marks give.
    std::vector<double> gaps;
    for (const KeyRun& r : runs)
        if (!r.mark && r.seconds > 0 && r.seconds <= kBreakDots * markDot) gaps.push_back(r.seconds);
    const double gapSplit = SplitTwo(gaps, kDashSplit * markDot);
    Sums inner;
    std::vector<double> longGaps;
    for (double g : gaps) {
        if (g < gapSplit)
            inner.Add(g);
        else
            longGaps.push_back(g);
    }

    // A heavy hand lengthens its marks by what it takes from its pauses:
    // a dot and the pause after it keep their sum.
    const double dot = inner.count > 0 ? (markDot + inner.Mean()) / 2 : markDot;
    result.dotSeconds = dot;
    result.wpm = 1.2 / dot;

    // The longer pauses as the letter reader judges them: the pause between
    // letters that explains them best, and those clearly longer are between
    // words.
    std::vector<sound::HandPause> judged;
    judged.reserve(longGaps.size());
    for (double g : longGaps) judged.push_back({g / dot, sound::HandPause::Open});
    const double letterGap = judged.empty() ? 3 : sound::FitLetterGap(judged.data(), judged.size());
    Sums letter;
    Sums word;
    for (double g : longGaps) (sound::WordPause(g / dot, letterGap) ? word : letter).Add(g);

    const std::array<const Sums*, kElementKinds> sums = {&dots, &dashes, &inner, &letter, &word};
    for (std::size_t k = 0; k < kElementKinds; ++k) {
        result.elements[k].count = sums[k]->count;
        result.elements[k].meanDots = sums[k]->Mean() / dot;
        result.elements[k].spread = sums[k]->Spread();
    }

    for (std::size_t k = 0; k < kElementKinds; ++k) {
        const ElementTiming& e = result.elements[k];
        if (e.count == 0) continue;
        const double ratio = e.meanDots / kItuDots[k];
        const TextView name = messages::kTimingElementNames[k];
        if (ratio < 1 / kTolerance || ratio > kTolerance) {
            result.verdict += messages::TimingOff(name, ratio < 1, Decimal(e.meanDots),
                                                  DecimalText(static_cast<std::uint64_t>(kItuDots[k])));
            result.verdict += '\n';
        } else if (e.count >= 3 && e.spread > kUneven) {
            result.verdict += messages::TimingUneven(name);
            result.verdict += '\n';
        }
    }
    if (result.verdict.empty()) {
        result.verdict = messages::kTimingGood;
        result.verdict += '\n';
    }
    result.verdict += messages::TimingSpeed(Decimal(result.wpm));
    return result;
}

SendingSession::SendingSession(double wpm) : reader_(1.2 / wpm) {}

void SendingSession::KeyDown(double seconds) {
    if (down_) return;
    Tick(seconds);
    if (started_) {
        const double pause = seconds - since_;
        runs_.push_back({false, pause});
        reader_.Run(false, pause, written_);
    }
    started_ = true;
    down_ = true;
    since_ = seconds;
}

void SendingSession::KeyUp(double seconds) {
    if (!down_) return;
    now_ = std::max(now_, seconds);
    const double mark = seconds - since_;
    runs_.push_back({true, mark});
    reader_.Run(true, mark, written_);
    if (mark < kDashSplit * reader_.Unit()) dotMark_ = dotMark_ > 0 ? dotMark_ + kDotFollow * (mark - dotMark_) : mark;
    down_ = false;
    since_ = seconds;
    previewDue_ = true;
}

void SendingSession::Tick(double seconds) {
    now_ = std::max(now_, seconds);
    if (down_ || !started_) return;
    reader_.Pause(now_ - since_, written_);
    if (previewDue_ ? now_ - since_ >= kShowAfterDots * ShowUnit() : written_.size() != writtenSize_) Preview();
}

void SendingSession::Preview() {
    // What the reader would read if the keying ended now.
    sound::LetterReader copy = reader_;
    shown_ = written_;
    copy.Finish(shown_);
    writtenSize_ = written_.size();
    previewDue_ = false;
}

double SendingSession::ShowUnit() const {
    const double unit = reader_.Unit();
    return dotMark_ > 0 ? std::min(unit, dotMark_) : unit;
}

double SendingSession::LetterDueAt() const {
    if (down_ || !previewDue_) return -1;
    return since_ + kShowAfterDots * ShowUnit();
}

}  // namespace lettrix::practice

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/tone_search.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace lettrix::sound {
namespace {

constexpr double kTopHz = 3000;
constexpr double kFloorDb = -140;
constexpr double kMemory = 2.5;   // seconds the histograms remember
constexpr double kPeakFall = 15;  // dB a second the band's peak sinks
constexpr std::size_t kEvaluateRows = 8;
// What makes a band keyed.
// Noise shows these by chance, in a band here and there for a moment, a
// few times in ten minutes; Morse 9 dB under white noise in 2,500 Hz in
// seven of ten evaluations. The listener asks for more (several in a row,
// and a dozen in three seconds) unless a band shows the clear values,
// which noise never reaches.
constexpr double kLeastSplit = 0.70;  // share of the spread the split explains
constexpr double kLeastDistance = 8;  // dB between the heaps
// Or heaps nearer together (a tone over a hum harmonic in its band, which
// lifts the pauses) that are split more cleanly than noise splits.
constexpr double kCleanSplit = 0.76;
constexpr double kNearDistance = 6.5;
// A tone found stays keyed by looser measures, which noise meets in a
// band one evaluation in thirty and Morse 9 dB under the noise nearly always.
constexpr double kLooseSplit = 0.66;
constexpr double kLooseDistance = 6;
constexpr double kLooseMarks = 2;
constexpr double kClearSplit = 0.85;
constexpr double kClearDistance = 10;
constexpr double kLeastShare = 0.04;         // of marks, and of pauses
constexpr double kLeastMarks = 3;            // begun within the memory
constexpr double kLeastWeight = 40;          // rows in the histogram
constexpr double kQuietestDb = -100;         // marks below this are the rounding of a recording
constexpr double kCrossing = 2;              // dB of hysteresis when counting marks
constexpr double kMarkNear = 6;              // dB below the marks' level a mark may begin
constexpr double kLongestMarkSeconds = 1.5;  // twice a dash at 5 wpm
constexpr double kSteadyWithinDb = 6;        // of the band's peak: a tone there so long is steady
// A keyed band beside a much stronger tone is that tone's skirt.
constexpr std::size_t kSkirtBands = 3;
constexpr double kSkirtHz = 600;
constexpr double kNeighbourHz = 70;
constexpr double kSkirtDb = 30;
constexpr double kFarBelowDb = 50;

using Complex = std::complex<double>;

void Fft(std::array<Complex, ToneSearch::kSize>& x) {
    constexpr std::size_t n = ToneSearch::kSize;
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    static const auto twiddle = [] {
        std::array<Complex, n / 2> t{};
        for (std::size_t i = 0; i < n / 2; ++i)
            t[i] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        return t;
    }();
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t step = n / len;
        for (std::size_t start = 0; start < n; start += len)
            for (std::size_t k = 0; k < len / 2; ++k) {
                const Complex t = twiddle[k * step] * x[start + k + len / 2];
                x[start + k + len / 2] = x[start + k] - t;
                x[start + k] += t;
            }
    }
}

}  // namespace

ToneSearch::ToneSearch(double workRate)
    : workRate_(workRate),
      binHz_(workRate / static_cast<double>(kSize)),
      top_(std::min(kSize / 2, static_cast<std::size_t>(kTopHz / binHz_))),
      lowBand_(static_cast<std::size_t>(std::ceil(kMinListenToneHz / binHz_))),
      highBand_(std::min(kSize / 2 - 2, static_cast<std::size_t>(kMaxListenToneHz / binHz_))) {
    for (std::size_t i = 0; i < kSize; ++i)
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kSize));
    row_.assign(top_ + 1, static_cast<float>(kFloorDb));
    bands_.resize(top_ + 3);
    const double hop = rowSeconds();
    decay_ = std::exp(-hop / kMemory);
    peakFall_ = kPeakFall * hop;
    memoryRows_ = static_cast<std::size_t>(kMemory / hop);
}

bool ToneSearch::Add(float x) {
    ring_[fill_] = x;
    fill_ = (fill_ + 1) % kSize;
    evaluated_ = false;
    if (++sinceHop_ < kHop) return false;
    sinceHop_ = 0;
    Spectrum();
    if (++rows_ % kEvaluateRows == 0) Evaluate();
    return true;
}

void ToneSearch::Spectrum() {
    std::array<Complex, kSize> x{};
    for (std::size_t i = 0; i < kSize; ++i) x[i] = ring_[(fill_ + i) % kSize] * window_[i];
    Fft(x);
    // A full-scale sine gives (kSize / 4)^2 in its band through the Hann window.
    constexpr double scale = 16.0 / (static_cast<double>(kSize) * kSize);
    for (std::size_t k = 0; k < bands_.size() && k <= kSize / 2; ++k) {
        const auto power = static_cast<float>(std::norm(x[k]) * scale);
        Band& b = bands_[k];
        b.last = {b.last[1], b.last[2], power};
        if (k <= top_) row_[k] = static_cast<float>(10 * std::log10(power + 1e-14));
        if (k < lowBand_ || k > highBand_) continue;
        const double level = 10 * std::log10((b.last[0] + b.last[1] + b.last[2]) / 3.0 + 1e-14);
        b.level = level;
        // The second histogram holds its levels against the peak as it is
        // now: as the peak moves, they are moved with it. A tone that has
        // stopped leaves no second heap in it once the peak has sunk to the
        // noise, so it tells whether a tone found is still keyed; the first,
        // taken against the peak as it was, tells weak keying from noise.
        const double peak = std::max(level, b.peak - peakFall_);
        b.moved += b.peak - peak;
        b.peak = peak;
        while (b.moved >= 1) {  // the peak sank: all lie a level nearer to it
            b.held[0] += b.held[1];
            for (std::size_t i = 1; i + 1 < kLevels; ++i) b.held[i] = b.held[i + 1];
            b.held[kLevels - 1] = 0;
            b.moved -= 1;
        }
        while (b.moved <= -1) {  // the peak rose: all lie a level further below
            b.held[kLevels - 1] += b.held[kLevels - 2];
            for (std::size_t i = kLevels - 2; i > 0; --i) b.held[i] = b.held[i - 1];
            b.held[0] = 0;
            b.moved += 1;
        }
        const double below = std::clamp(b.peak - level, 0.0, static_cast<double>(kLevels) - 0.5);
        for (float& c : b.counts) c *= static_cast<float>(decay_);
        for (float& c : b.held) c *= static_cast<float>(decay_);
        b.counts[static_cast<std::size_t>(below)] += 1;
        b.held[static_cast<std::size_t>(below)] += 1;
        b.marks *= decay_;
        const bool above = b.above ? -below > b.split - kCrossing / 2 : -below > b.split + kCrossing / 2;
        // The band is not keyed while the histogram remembers a steady tone.
        if (rows_ == b.steadyUntil) {
            // A steady tone ended as long ago as the histograms remember:
            // what they still hold of it, a heap beside the noise after
            // it, says nothing of keying.
            b.counts.fill(0);
            b.held.fill(0);
            b.marks = 0;
        }
        // A level near the band's peak for longer than any dash is a steady
        // tone (near its peak, not above the split: the split of a band
        // that holds nothing but a steady tone lies within its one heap,
        // and the level dithers about it).
        b.nearRows = level >= b.peak - kSteadyWithinDb ? b.nearRows + 1 : 0;
        if (static_cast<double>(b.nearRows) * rowSeconds() > kLongestMarkSeconds) b.steadyUntil = rows_ + memoryRows_;
        // A mark rises to the level of the marks before it (while it is
        // above the split: the rise takes a few rows); noise that dithers
        // about the split once a steady tone has stopped does not.
        if (above && !b.above) b.rising = true;
        if (!above) b.rising = false;
        if (b.rising && level >= b.markLevel - kMarkNear) {
            b.marks += 1;
            b.rising = false;
        }
        b.above = above;
    }
}

// Otsu's split of a histogram of levels (bucket i lies i to i + 1 dB below
// the peak): the one that leaves the most of the spread between the heaps.
ToneSearch::Split ToneSearch::Divide(const std::array<float, kLevels>& counts) {
    Split split;
    double weight = 0;
    double sum = 0;
    double squares = 0;
    for (std::size_t i = 0; i < kLevels; ++i) {
        const double v = -(static_cast<double>(i) + 0.5);
        weight += counts[i];
        sum += counts[i] * v;
        squares += counts[i] * v * v;
    }
    if (weight < kLeastWeight) return split;
    const double mean = sum / weight;
    const double spread = squares / weight - mean * mean;
    if (spread <= 1e-9) return split;
    double bestBetween = 0;
    double upperWeight = 0;
    double upperSum = 0;
    for (std::size_t t = 0; t + 1 < kLevels; ++t) {
        upperWeight += counts[t];
        upperSum += counts[t] * -(static_cast<double>(t) + 0.5);
        const double lowerWeight = weight - upperWeight;
        if (upperWeight <= 0 || lowerWeight <= 0) continue;
        const double upperMean = upperSum / upperWeight;
        const double lowerMean = (sum - upperSum) / lowerWeight;
        const double between = upperWeight * lowerWeight * (upperMean - lowerMean) * (upperMean - lowerMean);
        if (between > bestBetween) {
            bestBetween = between;
            split.at = -(static_cast<double>(t) + 1);
            split.share = upperWeight / weight;
            split.distance = upperMean - lowerMean;
            split.upper = upperMean;
        }
    }
    split.explained = bestBetween / (weight * weight) / spread;
    return split;
}

void ToneSearch::Evaluate() {
    evaluated_ = true;
    keyed_.clear();
    for (std::size_t k = lowBand_; k <= highBand_; ++k) {
        Band& b = bands_[k];
        const Split now = Divide(b.counts);
        const bool shared = now.share >= kLeastShare && now.share <= 1 - kLeastShare;
        if (now.explained > 0) b.split = now.at;
        b.markLevel = b.peak + now.upper;
        b.clear = now.explained >= kClearSplit && now.distance >= kClearDistance;
        b.keyed = rows_ >= b.steadyUntil &&
                  ((now.explained >= kLeastSplit && now.distance >= kLeastDistance) ||
                   (now.explained >= kCleanSplit && now.distance >= kNearDistance)) &&
                  shared && b.marks >= kLeastMarks && b.markLevel >= kQuietestDb;
        const Split held = Divide(b.held);
        b.loosely = held.explained >= kLooseSplit && held.distance >= kLooseDistance && held.share >= kLeastShare &&
                    held.share <= 1 - kLeastShare && b.marks >= kLooseMarks;
    }
    // Tones: keyed bands above their neighbours, the strongest first.
    std::vector<std::size_t> peaks;
    for (std::size_t k = lowBand_; k <= highBand_; ++k) {
        if (!bands_[k].keyed) continue;
        // Above its neighbours within 70 Hz, keyed or not (a skirt of a tone
        // not yet found keyed is not a tone), and above keyed ones further
        // out; a steady carrier beside it does not count.
        bool top = true;
        for (std::size_t j = k - kSkirtBands; j <= k + kSkirtBands && top; ++j) {
            const bool near = std::abs(static_cast<double>(j) - static_cast<double>(k)) * binHz_ <= kNeighbourHz;
            if (j != k && (near || bands_[j].keyed) && bands_[j].markLevel > bands_[k].markLevel) top = false;
        }
        if (top) peaks.push_back(k);
    }
    std::sort(peaks.begin(), peaks.end(),
              [&](std::size_t a, std::size_t b) { return bands_[a].markLevel > bands_[b].markLevel; });
    double loudest = -1e9;
    for (std::size_t k = lowBand_; k <= highBand_; ++k) loudest = std::max(loudest, bands_[k].peak);
    std::vector<std::size_t> kept;
    for (const std::size_t k : peaks) {
        bool skirt = false;
        for (const std::size_t s : kept) {
            const double bands = std::abs(static_cast<double>(k) - static_cast<double>(s));
            if (bands <= static_cast<double>(kSkirtBands) ||
                (bands * binHz_ <= kSkirtHz && bands_[s].markLevel - bands_[k].markLevel > kSkirtDb))
                skirt = true;
        }
        // Far below the loudest band: the distortion of a strong tone or the
        // rounding of the recording, keyed with it.
        if (loudest - bands_[k].markLevel > kFarBelowDb) skirt = true;
        if (skirt) continue;
        kept.push_back(k);
        const double l = bands_[k - 1].markLevel;
        const double c = bands_[k].markLevel;
        const double r = bands_[k + 1].markLevel;
        const double denominator = l - 2 * c + r;
        const double shift = denominator < 0 ? std::clamp(0.5 * (l - r) / denominator, -0.5, 0.5) : 0.0;
        keyed_.push_back({(static_cast<double>(k) + shift) * binHz_, c, bands_[k].clear});
    }
}

bool ToneSearch::StillKeyed(double hz, double leastDb) const {
    const auto k = static_cast<std::size_t>(std::lround(hz / binHz_));
    for (std::size_t j = k - 1; j <= k + 1; ++j)
        if (j >= lowBand_ && j <= highBand_ && bands_[j].loosely && bands_[j].markLevel >= leastDb) return true;
    return false;
}

double ToneSearch::LevelAt(double hz) const {
    const auto k = static_cast<std::size_t>(std::lround(hz / binHz_));
    double level = -1000;
    for (std::size_t j = k - 1; j <= k + 1; ++j)
        if (j >= lowBand_ && j <= highBand_) level = std::max(level, bands_[j].level);
    return level;
}

}  // namespace lettrix::sound

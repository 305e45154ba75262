// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/morse_listener.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <deque>
#include <numbers>
#include <vector>

#include "core/codes/morse.h"

namespace lettrix::sound {
namespace {

using Complex = std::complex<double>;

constexpr double kMixHz = 750.0;       // the middle of 300 to 1,200 Hz
constexpr double kBandHalfHz = 450.0;  // tones within kMixHz +- this
constexpr double kLowPassHz = 600.0;
constexpr double kWorkRate = 2000.0;      // the rate after thinning, about
constexpr std::size_t kFrame = 128;       // spectrum piece, 64 ms at 2,000 Hz
constexpr double kSpectrumMemory = 0.75;  // seconds
constexpr std::size_t kDelay = 768;       // samples of the look-ahead
constexpr std::size_t kEnvelopeStep = 4;
constexpr std::size_t kBoxRing = 256;
constexpr double kPresentOn = 6.0;    // peak over median of the spectrum
constexpr double kPresentHold = 2.5;  // at the tone found
constexpr double kLongPause = 5.0;    // seconds: a new line
constexpr double kNewSignal = 0.8;    // seconds at least: a new measurement of the speed
constexpr std::size_t kCalibrationMarks = 12;
// The first measurement, for the first letters.
constexpr std::size_t kFirstMarks = 4;
constexpr double kFirstSeconds = 0.3;
constexpr double kFirstFit = 0.15;  // mean distance of a length to its class
constexpr double kClearTone = 8.0;  // peak over median, for the first measurement
// The dot the filter is made for until the speed is measured: a fast one
// (48 wpm), so that no pause of a fast hand is filled in.
constexpr double kFastUnit = 0.03;
// A mark shorter than this before the first sign of a signal is taken for
// a crackle: two thirds of a dot at 40 wpm.
constexpr double kBlip = 0.02;

// A second-order section of a Butterworth low-pass (bilinear transform),
// transposed direct form II.
struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    Biquad(double cutoff, double rate, double q) {
        const double k = std::tan(std::numbers::pi * cutoff / rate);
        const double norm = 1.0 / (1.0 + k / q + k * k);
        b0 = k * k * norm;
        b1 = 2 * b0;
        b2 = b0;
        a1 = 2 * (k * k - 1) * norm;
        a2 = (1 - k / q + k * k) * norm;
    }
    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// In-place radix-2 FFT of kFrame points.
class Fft {
public:
    Fft() {
        for (std::size_t i = 0; i < kFrame / 2; ++i)
            twiddle_[i] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(i) / kFrame);
        for (std::size_t i = 0; i < kFrame; ++i) {
            std::size_t r = 0;
            for (std::size_t bit = 1, rbit = kFrame / 2; bit < kFrame; bit <<= 1, rbit >>= 1)
                if ((i & bit) != 0) r |= rbit;
            reversed_[i] = r;
        }
    }
    void Run(std::array<Complex, kFrame>& x) const {
        for (std::size_t i = 0; i < kFrame; ++i)
            if (i < reversed_[i]) std::swap(x[i], x[reversed_[i]]);
        for (std::size_t len = 2; len <= kFrame; len <<= 1) {
            const std::size_t step = kFrame / len;
            for (std::size_t start = 0; start < kFrame; start += len)
                for (std::size_t k = 0; k < len / 2; ++k) {
                    const Complex t = twiddle_[k * step] * x[start + k + len / 2];
                    x[start + k + len / 2] = x[start + k] - t;
                    x[start + k] += t;
                }
        }
    }

private:
    std::array<Complex, kFrame / 2> twiddle_{};
    std::array<std::size_t, kFrame> reversed_{};
};

// Turns the lengths of marks and pauses (seconds) into text.
class SignReader {
public:
    explicit SignReader(double hintUnit) : hintUnit_(hintUnit) {}

    // A mark or a pause of `length` seconds has ended.
    void Run(bool mark, double length, Text& out) {
        // A pause before the first mark of a signal tells nothing of its speed.
        if (!mark && !afterMark_) return;
        if (!afterMark_) leading_ = true;
        afterMark_ = true;
        if (!calibrated_) {
            queue_.push_back({mark, length});
            queuedSeconds_ += length;
            if (mark) ++queuedMarks_;
            // A dozen marks, or fewer of a slow hand, are long enough to hear
            // pauses between letters and between words, stretched
            // Farnsworth ones too. So that the first letters do not wait that
            // long, a first measurement of a few marks reads them when it is
            // sure of itself, and is made again when enough has been heard.
            if (queuedMarks_ >= kCalibrationMarks || (queuedMarks_ >= kCalibrationMarks / 2 && queuedSeconds_ > 2.0))
                Calibrate(out);
            else if (queuedMarks_ >= kFirstMarks && queuedSeconds_ > kFirstSeconds && clear && Measure(queue_, true))
                Begin(out, true);
            return;
        }
        if (measuring_) {
            // The measurement is made again once as many marks as for a
            // whole one have been heard.
            heard_.push_back({mark, length});
            heardSeconds_ += length;
            if (mark) ++heardMarks_;
            if (heardMarks_ >= kCalibrationMarks || (heardMarks_ >= kCalibrationMarks / 2 && heardSeconds_ > 2.0))
                Remeasure();
        }
        Take(mark, length, out);
    }
    // A pause has lasted `length` seconds so far: a letter or a word may be over.
    void Pause(double length, Text& out) {
        if (!calibrated_) {
            if (queuedMarks_ > 0 && length > std::max(kLongPause / 2, 10 * Unit())) Calibrate(out);
            if (!calibrated_) {
                // A new line after a long pause, also where the signal
                // before it was too short to be measured.
                if (length > std::max(kLongPause, 30 * Unit()) && signsInLine_ > 0) {
                    pendingLine_ = true;
                    signsInLine_ = 0;
                }
                return;
            }
        }
        if (!sign_.empty() && length > LetterThreshold()) EndSign(out);
        if (length > WordThreshold() && signsInLine_ > 0) pendingSpace_ = true;
        // A pause far longer than between words ends a signal: what follows
        // may be another hand, at another speed, so it is measured anew.
        if (length > std::max(kNewSignal, 1.5 * WordGap()) && calibrated_) {
            if (measuring_) Remeasure();
            calibrated_ = false;
            afterMark_ = false;
            misfits_ = 0;
            prior_ = Unit();
        }
        if (length > std::max(kLongPause, 30 * Unit()) && signsInLine_ > 0) {
            pendingLine_ = true;
            signsInLine_ = 0;
        }
    }
    void Finish(Text& out) {
        if (!calibrated_ && queuedMarks_ > 0) Calibrate(out);
        if (!sign_.empty()) EndSign(out);
    }

    std::size_t signs = 0;
    std::size_t unreadable = 0;
    // The tone stands clear of the noise: a few marks may then be trusted.
    bool clear = false;
    double Wpm() const { return calibrated_ || signs > 0 ? 1.2 / Unit() : 0.0; }
    // The dot the filter is to be made for: 0 while the speed of a signal
    // is being measured, for which it must not smear a faster hand.
    double FilterUnit() const { return calibrated_ ? Unit() : 0.0; }

private:
    struct RunLength {
        bool mark;
        double length;
    };

    double Unit() const { return (dot_ + dash_ / 3 + gap_) / 3; }
    double LetterThreshold() const { return (gap_ + letterGap_) / 2; }
    double WordGap() const { return letterGap_ * wordRatio_; }
    double WordThreshold() const { return (letterGap_ + WordGap()) / 2; }

    // Moves an estimate a fifth of the way to a length that fits it; a
    // length less than half or more than twice the estimate is a crackle or
    // a slip, not a change of speed.
    static void Follow(double& estimate, double length) {
        if (length > 0.5 * estimate && length < 2 * estimate) estimate += 0.2 * (length - estimate);
    }

    void Keep() {
        dot_ = std::clamp(dot_, 1.2 / kMaxListenWpm, 1.2 / kMinListenWpm);
        dash_ = std::clamp(dash_, 2.0 * dot_, 5.0 * dot_);
        gap_ = std::clamp(gap_, 0.5 * dot_, 2.0 * dot_);
        // Farnsworth spacing stretches the pauses between letters far.
        letterGap_ = std::clamp(letterGap_, 2.0 * gap_, 20.0 * gap_);
        wordRatio_ = std::clamp(wordRatio_, 1.5, 4.0);
    }

    // Two means of log lengths, starting from the extremes.
    static std::pair<double, double> TwoMeans(const std::vector<double>& values) {
        double low = *std::min_element(values.begin(), values.end());
        double high = *std::max_element(values.begin(), values.end());
        for (int round = 0; round < 12 && high > low; ++round) {
            const double split = (low + high) / 2;
            double sums[2] = {0, 0};
            int counts[2] = {0, 0};
            for (double v : values) {
                const int c = v < split ? 0 : 1;
                sums[c] += v;
                ++counts[c];
            }
            if (counts[0] > 0) low = sums[0] / counts[0];
            if (counts[1] > 0) high = sums[1] / counts[1];
        }
        return {low, high};
    }

    // The runs with every run shorter than 0.4 units between two of the
    // other kind joined with them: a pause that noise tore into a dash, a
    // crackle in a pause. Counts the joins in `joins`.
    static std::vector<RunLength> Joined(const std::deque<RunLength>& runs, double unit, int& joins) {
        std::vector<RunLength> out;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const RunLength& r = runs[i];
            if (r.length < 0.4 * unit && !out.empty() && out.back().mark != r.mark && i + 1 < runs.size() &&
                runs[i + 1].mark == out.back().mark) {
                out.back().length += r.length + runs[i + 1].length;
                ++i;
                ++joins;
            } else if (!out.empty() && out.back().mark == r.mark) {
                out.back().length += r.length;
            } else {
                out.push_back(r);
            }
        }
        return out;
    }

    // Finds the unit that best explains the first marks and pauses: each
    // mark is a dot or a dash, each pause 1, 3 or 7 units, and every length
    // costs its distance (as a ratio) to the nearest, capped so that a
    // crackle of noise cannot pull the unit away. Runs too short for a unit
    // are joined with their neighbours, at a price, so that a dash torn by
    // noise does not pass for dots of a faster hand. Then reads the marks
    // held so far.
    void Calibrate(Text& out) {
        Measure(queue_);
        Begin(out, false);
    }

    // Reads the marks held so far with the measurement made, which is to be
    // made `again` with more of them.
    void Begin(Text& out, bool again) {
        calibrated_ = true;
        measuring_ = again;
        if (again) heard_.assign(queue_.begin(), queue_.end());
        heardMarks_ = queuedMarks_;
        heardSeconds_ = queuedSeconds_;
        std::deque<RunLength> queue;
        queue.swap(queue_);
        // A lone blip much shorter than a dot before the first sign of a
        // signal is noise caught as the tone rose, not an E.
        if (leading_ && queue.size() >= 2 && queue[0].mark &&
            (queue[0].length < 0.7 * dot_ || queue[0].length < kBlip) && queue[1].length > LetterThreshold())
            queue.erase(queue.begin(), queue.begin() + 2);
        leading_ = false;
        queuedMarks_ = 0;
        queuedSeconds_ = 0;
        for (const RunLength& r : queue) Take(r.mark, r.length, out);
    }

    // The first letters were read with a measurement of a few marks; more
    // of them measure the speed and the pauses again, for what follows.
    void Remeasure() {
        Measure(heard_);
        measuring_ = false;
        heard_.clear();
        heardMarks_ = 0;
        heardSeconds_ = 0;
    }

    // Sets the unit and the pauses from `held`; joins the runs of it that
    // were too short for the unit found. False where the pauses longer than
    // a letter's own may be the stretched ones between letters of a
    // Farnsworth hand as well as those between words (a single group of
    // them, over five units), or where the lengths fit the unit badly.
    bool Measure(std::deque<RunLength>& held, bool first = false) {
        const double cap = std::log(2.0);
        // `shift` (in units) is how much longer the keying makes each mark
        // and shorter each pause than the hand did, before the levels of
        // tone and pause are known well.
        auto cost = [&](double logUnit, double shift) {
            int joins = 0;
            const double unit = std::exp(logUnit);
            const std::vector<RunLength> runs = Joined(held, unit, joins);
            double c = 0.75 * cap * joins + 0.3 * std::abs(shift);
            int pauses = 0;
            int inner = 0;
            for (const RunLength& r : runs) {
                const double length = r.length + (r.mark ? -shift : shift) * unit;
                if (length < 0.2 * unit) {
                    c += r.mark ? cap : 0.5 * cap;
                    continue;
                }
                const double l = std::log(length);
                if (r.mark) {
                    c += std::min({std::abs(l - logUnit), std::abs(l - logUnit - std::log(3.0)), cap});
                } else {
                    c += 0.5 * std::min({std::abs(l - logUnit), std::abs(l - logUnit - std::log(3.0)),
                                         std::abs(l - logUnit - std::log(7.0)), cap});
                    ++pauses;
                    if (l - logUnit < std::log(2.0)) ++inner;
                }
            }
            // Dots with their pauses fit a unit three times shorter as well,
            // as dashes between letters of one element each: a hand that
            // keys nothing but such letters is unlikely.
            if (pauses >= 2 && inner == 0) c += cap;
            return c;
        };
        // Units from 60 down to 5 wpm in steps of 1 %; a prior speed (a hint
        // or the last signal's) wins a near tie.
        double bestLog = std::log(1.2 / 20);
        double bestShift = 0;
        double best = 1e300;
        for (double logUnit = std::log(1.2 / kMaxListenWpm); logUnit <= std::log(1.2 / kMinListenWpm); logUnit += 0.01)
            for (const double shift : {0.0, -0.2, 0.2, 0.4}) {
                if (shift != 0 && !first) continue;
                double c = cost(logUnit, shift);
                if (prior_ > 0) c += 0.2 * std::min(std::abs(logUnit - std::log(prior_)), cap);
                if (c < best) {
                    best = c;
                    bestLog = logUnit;
                    bestShift = shift;
                }
            }
        const double found = std::exp(bestLog);
        int joins = 0;
        const std::vector<RunLength> joined = Joined(held, found, joins);
        held.assign(joined.begin(), joined.end());
        std::vector<double> pauses;
        for (const RunLength& r : held)
            if (!r.mark) pauses.push_back(std::log(r.length));
        dot_ = (1 + bestShift) * found;
        dash_ = (3 + bestShift) * found;
        // The pauses, measured in units: under two a pause is inside a
        // letter, from two to five between letters, longer between words.
        // Farnsworth spacing stretches the pauses between letters: where the
        // longer pauses form two groups, the shorter one is taken for them.
        // A single group is one or the other by its length, so that an
        // opening of one-letter words, which has no pause between letters,
        // does not take its word pauses for them.
        double gaps = 0;
        int gapCount = 0;
        std::vector<double> longer;
        for (double p : pauses) {
            if (std::exp(p) < (2 - bestShift) * found) {
                gaps += std::exp(p);
                ++gapCount;
            } else {
                longer.push_back(p);
            }
        }
        gap_ = gapCount > 0 ? gaps / gapCount : (1 - bestShift) * found;
        const double unit = std::clamp(gap_ + bestShift * found, 0.5 * found, 2.0 * found);
        letterGap_ = 3 * unit - bestShift * found;
        wordRatio_ = 7.0 / 3;
        // Lengths far from whole units, on average, are noise or a hand that
        // a few marks cannot tell.
        // Without a pause longer than a letter's own, the pauses between
        // letters are not known yet.
        bool sure = best <= kFirstFit * static_cast<double>(held.size()) && !longer.empty();
        if (!longer.empty()) {
            auto [low, high] = TwoMeans(longer);
            if (high - low > std::log(1.7) && std::exp(high) > 5 * unit) {
                letterGap_ = std::exp(low);
                wordRatio_ = std::exp(high - low);
            } else {
                double sum = 0;
                for (double p : longer) sum += p;
                const double group = std::exp(sum / static_cast<double>(longer.size()));
                if (group < 5 * unit) {
                    letterGap_ = group;
                } else {
                    wordRatio_ = group / letterGap_;
                    sure = false;
                }
            }
        }
        Keep();
        return sure;
    }

    void Take(bool mark, double length, Text& out) {
        // A hand that changes its speed at once gives marks and pauses
        // that fit none of the lengths followed: when most of the last
        // eight do not, the speed is measured anew, and the sign begun is
        // read with the new measurement.
        if (mark || length < LetterThreshold()) {
            const bool misfit = mark ? length < 0.6 * dot_ || length > 2 * dash_ : length < 0.6 * gap_;
            misfits_ = ((misfits_ << 1) | (misfit ? 1u : 0u)) & 0xFFu;
            signRuns_.push_back({mark, length});
            if (std::popcount(misfits_) >= 4) {
                Restart();
                return;
            }
        }
        if (mark) {
            if (sign_.size() <= 8) {
                const bool dash = length > (dot_ + dash_) / 2;
                sign_ += dash ? '-' : '.';
                Follow(dash ? dash_ : dot_, length);
            }
            Keep();
            return;
        }
        if (length < LetterThreshold()) {
            Follow(gap_, length);
        } else {
            if (!sign_.empty()) EndSign(out);
            if (length < WordThreshold()) {
                Follow(letterGap_, length);
            } else {
                if (signsInLine_ > 0) pendingSpace_ = true;
                if (length < 1.5 * WordGap()) Follow(wordRatio_, length / letterGap_);
            }
        }
        Keep();
    }

    void EndSign(Text& out) {
        if (pendingLine_ && signs > 0)
            out += "\r\n";
        else if (pendingSpace_)
            out += ' ';
        pendingLine_ = pendingSpace_ = false;
        const TextView reading = MorseReading(sign_);
        if (reading.empty()) {
            out += '?';
            ++unreadable;
        } else {
            out += reading;
        }
        ++signs;
        ++signsInLine_;
        sign_.clear();
        signRuns_.clear();
    }

    // Measures the speed anew from the marks to come, beginning with those
    // of the sign not yet read.
    void Restart() {
        calibrated_ = false;
        measuring_ = false;
        heard_.clear();
        heardMarks_ = 0;
        heardSeconds_ = 0;
        prior_ = 1.2 / 20;  // the old speed is the wrong one
        misfits_ = 0;
        sign_.clear();
        queue_.assign(signRuns_.begin(), signRuns_.end());
        signRuns_.clear();
        queuedMarks_ = 0;
        queuedSeconds_ = 0;
        for (const RunLength& r : queue_) {
            queuedSeconds_ += r.length;
            if (r.mark) ++queuedMarks_;
        }
    }

    double hintUnit_;
    // The speed a measurement leans to in a near tie: the hint, else a
    // common 20 wpm, so that a lone T is not taken for a slow E.
    double prior_ = hintUnit_ > 0 ? hintUnit_ : 1.2 / 20;
    bool calibrated_ = false;
    bool afterMark_ = false;
    bool leading_ = false;  // the queue begins with the first mark of a signal
    std::deque<RunLength> queue_;
    std::size_t queuedMarks_ = 0;
    double queuedSeconds_ = 0;
    bool measuring_ = false;  // read with a first measurement, to be made again
    std::deque<RunLength> heard_;
    std::size_t heardMarks_ = 0;
    double heardSeconds_ = 0;
    double dot_ = hintUnit_ > 0 ? hintUnit_ : 0.06;
    double dash_ = 3 * dot_;
    double gap_ = dot_;
    double letterGap_ = 3 * dot_;
    double wordRatio_ = 7.0 / 3;  // word pause over letter pause
    Text sign_;
    std::vector<RunLength> signRuns_;  // the marks and pauses of sign_
    unsigned misfits_ = 0;             // the last eight lengths, 1 for one that fit nothing
    bool pendingSpace_ = false;
    bool pendingLine_ = false;
    std::size_t signsInLine_ = 0;
};

}  // namespace

struct MorseListener::State {
    State(int sampleRate, const MorseListenHints& hints)
        : rate(sampleRate),
          decimation(std::max(1, static_cast<int>(std::lround(sampleRate / kWorkRate)))),
          workRate(static_cast<double>(sampleRate) / decimation),
          envelopeRate(workRate / kEnvelopeStep),
          mixStep(std::polar(1.0, -2 * std::numbers::pi * kMixHz / sampleRate)),
          filters{Biquad(kLowPassHz, sampleRate, 0.54119610), Biquad(kLowPassHz, sampleRate, 1.3065630),
                  Biquad(kLowPassHz, sampleRate, 0.54119610), Biquad(kLowPassHz, sampleRate, 1.3065630)},
          reader(hints.wpm > 0 ? 1.2 / hints.wpm : 0.0),
          toneHint(hints.toneHz) {
        for (std::size_t i = 0; i < kFrame; ++i)
            window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kFrame);
        spectrumDecay = std::exp(-static_cast<double>(kFrame) / workRate / kSpectrumMemory);
        // A hint of the speed does not shape the filter: a hint too slow
        // would fill in the pauses of a faster hand.
        SetBox(kFastUnit);
    }

    int rate;
    int decimation;
    double workRate;
    double envelopeRate;

    // 1. Mixing down and thinning.
    Complex mixStep;
    Complex mixer{1.0, 0.0};
    std::size_t mixCount = 0;
    Biquad filters[4];
    int phase = 0;

    // 2. The tone.
    Fft fft;
    std::array<double, kFrame> window{};
    std::array<Complex, kFrame> frame{};
    std::size_t frameFill = 0;
    std::array<double, kFrame> spectrum{};
    double spectrumWeight = 0;
    double spectrumDecay = 0;
    double offsetHz = 0;  // tone - kMixHz
    bool present = false;
    bool heard = false;      // a tone was found at some time
    double peakPower = 0;    // mean power of the tone's bin per piece
    double medianPower = 0;  // of the band

    // 3. Delay and matched filter.
    std::array<Complex, kDelay> delay{};
    std::size_t delayAt = 0;
    std::size_t delayFill = 0;
    Complex toneMixer{1.0, 0.0};
    Complex toneStep{1.0, 0.0};
    std::array<Complex, kBoxRing> box{};
    std::size_t boxAt = 0;
    std::size_t boxLength = 1;
    Complex boxSum{};
    std::size_t sinceResum = 0;
    std::size_t envelopeCount = 0;

    // 4. Keying.
    double high = 0;  // level of the tone; 0 until known
    double low = -1;  // level of the pauses; below 0 until known
    bool rawMark = false;
    bool mark = false;
    std::size_t against = 0;  // samples the raw state has disagreed
    std::size_t runLength = 0;
    std::size_t debounce = 2;

    // 5. and 6.
    SignReader reader;
    int toneHint;
    std::size_t missedHint = 0;  // pieces without the hinted tone, with another
    float level = 0;

    std::size_t BoxFor(double unit) const {
        return std::clamp<std::size_t>(static_cast<std::size_t>(0.8 * unit * workRate), 8, kBoxRing - 1);
    }
    void SetBox(double unit) {
        boxLength = BoxFor(unit);
        Resum();
        debounce = std::max<std::size_t>(2, static_cast<std::size_t>(0.4 * unit * envelopeRate));
    }
    void Resum() {
        boxSum = {};
        for (std::size_t i = 0; i < boxLength; ++i) boxSum += box[(boxAt + kBoxRing - i) % kBoxRing];
    }

    void SetOffset(double hz) {
        offsetHz = hz;
        toneStep = std::polar(1.0, -2 * std::numbers::pi * hz / workRate);
    }

    void Sample(float x, Text& out) {
        const Complex m = mixer * static_cast<double>(x);
        mixer *= mixStep;
        if (++mixCount == 4096) {
            mixer /= std::abs(mixer);
            mixCount = 0;
        }
        const double i = filters[1].Step(filters[0].Step(m.real()));
        const double q = filters[3].Step(filters[2].Step(m.imag()));
        if (++phase < decimation) return;
        phase = 0;
        Work(Complex(i, q), out);
    }

    void Work(Complex z, Text& out) {
        frame[frameFill++] = z;
        if (frameFill == kFrame) {
            Spectrum();
            frameFill = 0;
        }
        Complex delayed = delay[delayAt];
        delay[delayAt] = z;
        delayAt = (delayAt + 1) % kDelay;
        if (delayFill < kDelay) {
            ++delayFill;
            return;
        }
        Delayed(delayed, out);
    }

    void Spectrum() {
        for (std::size_t i = 0; i < kFrame; ++i) frame[i] *= window[i];
        fft.Run(frame);
        spectrumWeight = spectrumWeight * spectrumDecay + 1;
        for (std::size_t k = 0; k < kFrame; ++k) spectrum[k] = spectrum[k] * spectrumDecay + std::norm(frame[k]);
        // The bins of the band, searched around the hint when there is one.
        const double binHz = workRate / kFrame;
        double lowest = -kBandHalfHz;
        double highest = kBandHalfHz;
        if (toneHint > 0) {
            lowest = std::max(lowest, toneHint - kMixHz - 100);
            highest = std::min(highest, toneHint - kMixHz + 100);
        }
        std::array<double, kFrame> band{};
        std::size_t bandSize = 0;
        int best = 0;
        double bestPower = -1;
        double bandPeak = -1;  // the strongest line of the whole band
        const int half = static_cast<int>(kFrame / 2);
        for (int b = -half + 1; b < half; ++b) {
            const double hz = b * binHz;
            if (hz < -kBandHalfHz || hz > kBandHalfHz) continue;
            const double p =
                spectrum[static_cast<std::size_t>((b + static_cast<int>(kFrame)) % static_cast<int>(kFrame))];
            band[bandSize++] = p;
            bandPeak = std::max(bandPeak, p);
            if (hz >= lowest && hz <= highest && p > bestPower) {
                bestPower = p;
                best = b;
            }
        }
        std::nth_element(band.begin(), band.begin() + static_cast<std::ptrdiff_t>(bandSize / 2),
                         band.begin() + static_cast<std::ptrdiff_t>(bandSize));
        const double median = band[bandSize / 2];
        peakPower = bestPower / spectrumWeight;
        medianPower = median / spectrumWeight;
        // A tone needs to stand out of the noise and be louder than the
        // last bits of a 16-bit recording's rounding.
        const double floor = 1e-7 * kFrame * kFrame;
        auto at = [&](int b) {
            return spectrum[static_cast<std::size_t>((b + static_cast<int>(kFrame)) % static_cast<int>(kFrame))];
        };
        const double noiseFloor = std::max(median, 1e-30);
        // A hint of the tone is only a hint: where nothing is heard near it
        // for a quarter of a second (less than the look-ahead, so that no
        // mark is lost) while a line stands out elsewhere, the whole band is
        // searched from then on.
        if (toneHint > 0 && spectrumWeight >= 4) {
            const bool elsewhere = bandPeak / noiseFloor > kPresentOn && bestPower / noiseFloor < kPresentHold;
            missedHint = elsewhere ? missedHint + 1 : 0;
            if (missedHint >= 4) {
                toneHint = 0;
                missedHint = 0;
            }
        }
        bool fresh = !present;
        // A few pieces first: the median of one piece says little of the noise.
        if (peakPower < floor || spectrumWeight < 4) {
            present = false;
        } else if (present) {
            // A tone once found is held while its own bins stand out, even
            // when noise lifts another bin for a moment; a much stronger new
            // line elsewhere is a new signal.
            const int locked = static_cast<int>(std::lround(offsetHz / binHz));
            int held = locked;
            for (int b = locked - 1; b <= locked + 1; ++b)
                if (at(b) > at(held)) held = b;
            if (at(held) / noiseFloor >= kPresentHold) {
                if (bestPower < 2 * at(held) || std::abs(best - held) <= 1)
                    best = held;
                else
                    fresh = true;
            } else {
                present = bestPower / noiseFloor > kPresentOn;
                fresh = present;
            }
        } else {
            present = bestPower / noiseFloor > kPresentOn;
        }
        reader.clear = present && peakPower > kClearTone * medianPower;
        if (!present) return;
        // The peak between bins, from a parabola through the log powers.
        const double l = std::log(at(best - 1) + 1e-30);
        const double c = std::log(at(best) + 1e-30);
        const double r = std::log(at(best + 1) + 1e-30);
        const double denominator = l - 2 * c + r;
        const double shift = denominator < 0 ? std::clamp(0.5 * (l - r) / denominator, -0.5, 0.5) : 0.0;
        const double hz = (best + shift) * binHz;
        if (fresh || std::abs(hz - offsetHz) > 2.0) SetOffset(hz);
        heard = true;
        if (fresh) {
            // A new signal: its levels from the spectrum, until keying
            // measures them. A Hann window passes a quarter of a tone's
            // power per point squared; about 45 % of the time is keyed.
            const double tone = std::sqrt(peakPower / (0.45 * 0.25 * kFrame * kFrame));
            const double noise =
                std::sqrt(medianPower / std::log(2.0) / (0.375 * kFrame) / static_cast<double>(boxLength));
            high = std::max(tone, 2 * noise);
            low = noise;
        }
    }

    void Delayed(Complex z, Text& out) {
        const Complex b = z * toneMixer;
        toneMixer *= toneStep;
        boxAt = (boxAt + 1) % kBoxRing;
        box[boxAt] = b;
        boxSum += b - box[(boxAt + kBoxRing - boxLength) % kBoxRing];
        if (++sinceResum == 4096) {
            toneMixer /= std::abs(toneMixer);
            Resum();  // against rounding creeping into the running sum
            sinceResum = 0;
        }
        if (++envelopeCount < kEnvelopeStep) return;
        envelopeCount = 0;
        Envelope(std::abs(boxSum) / static_cast<double>(boxLength), out);
    }

    void Envelope(double e, Text& out) {
        if (low < 0) low = e;
        bool raw = false;
        if (present && high > low) {
            const double span = high - low;
            raw = rawMark ? e > low + 0.45 * span : e > low + 0.55 * span;
        }
        rawMark = raw;
        if (raw) {
            high += (e - high) / (0.15 * envelopeRate);
        } else {
            low += (e - low) / (0.3 * envelopeRate);
            if (present) high += (std::max(e, 2 * low) - high) / (4.0 * envelopeRate);
        }
        ++runLength;
        if (raw == mark) {
            against = 0;
        } else if (++against >= debounce) {
            const double seconds = static_cast<double>(runLength - against) / envelopeRate;
            reader.Run(mark, seconds, out);
            mark = raw;
            runLength = against;
            against = 0;
        }
        // The filter follows the speed, changed only where it holds nothing
        // but pause, so that no mark is cut or stretched by the change.
        if (!mark && against == 0) {
            const double unit = reader.FilterUnit() > 0 ? reader.FilterUnit() : kFastUnit;
            const std::size_t wanted = BoxFor(unit);
            if (wanted != boxLength && runLength * kEnvelopeStep > std::max(wanted, boxLength) + boxLength)
                SetBox(unit);
        }
        // Samples that already disagree belong to the next mark, not to the pause.
        if (!mark) reader.Pause(static_cast<double>(runLength - against) / envelopeRate, out);
    }

    void Finish(Text& out) {
        // Push what the delay holds through, followed by silence.
        for (std::size_t i = 0; i < kDelay + boxLength * 2; ++i) {
            const Complex delayed = delay[delayAt];
            delay[delayAt] = {};
            delayAt = (delayAt + 1) % kDelay;
            if (delayFill < kDelay) {
                ++delayFill;
                continue;
            }
            Delayed(delayed, out);
        }
        if (mark) reader.Run(true, static_cast<double>(runLength) / envelopeRate, out);
        reader.Finish(out);
    }
};

MorseListener::MorseListener(int sampleRate, const MorseListenHints& hints)
    : s_(std::make_unique<State>(sampleRate, hints)) {}
MorseListener::~MorseListener() = default;

void MorseListener::Feed(const float* samples, std::size_t count, Text& out) {
    float peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        s_->Sample(samples[i], out);
    }
    s_->level = std::min(peak, 1.0f);
}

void MorseListener::Finish(Text& out) { s_->Finish(out); }

std::size_t MorseListener::signs() const { return s_->reader.signs; }
std::size_t MorseListener::unreadable() const { return s_->reader.unreadable; }
double MorseListener::toneHz() const { return s_->heard ? kMixHz + s_->offsetHz : 0.0; }
double MorseListener::wpm() const { return s_->reader.Wpm(); }
float MorseListener::level() const { return s_->level; }
bool MorseListener::hearing() const { return s_->present; }

}  // namespace lettrix::sound

// SPDX-License-Identifier: GPL-3.0-or-later
// The radio clip generator the listener is measured with: its noise, filter,
// spacing and hum are what they are said to be, measured on the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/radio_clips.h"

using namespace lettrix::test_clips;

namespace {

std::vector<double> SamplesOf(const std::string& wav) {
    std::vector<double> samples;
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        const auto raw = static_cast<std::uint16_t>(static_cast<unsigned char>(wav[at]) |
                                                    (static_cast<unsigned char>(wav[at + 1]) << 8));
        samples.push_back(static_cast<std::int16_t>(raw) / 32768.0);
    }
    return samples;
}

// The power of `x[from, to)` within `lowHz` to `highHz` (a plain DFT).
double BandPower(const std::vector<double>& x, std::size_t from, std::size_t to, int rate, double lowHz,
                 double highHz) {
    const std::size_t n = to - from;
    double sum = 0;
    for (auto k = static_cast<std::size_t>(std::ceil(lowHz * n / rate)); k * rate < highHz * n; ++k) {
        std::complex<double> bin = 0;
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * k / n);
        std::complex<double> turn = 1;
        for (std::size_t i = from; i < to; ++i) {
            bin += x[i] * turn;
            turn *= step;
        }
        sum += std::norm(bin);
    }
    return 2 * sum / (static_cast<double>(n) * static_cast<double>(n));
}

// The magnitude of the line at `hz` in `x[0, count)` (Goertzel).
double Line(const std::vector<double>& x, std::size_t count, int rate, double hz) {
    const double w = 2 * std::numbers::pi * hz / rate;
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s = x[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / static_cast<double>(count);
}

}  // namespace

// The SNR of a white clip, measured: the tone's power from its amplitude on
// every element (in phase and quadrature, less what the noise adds), the
// noise's within 2,500 Hz from the spectrum of the silence before the first
// element.
TEST(RadioClips, WhiteNoiseIsAtTheSignalToNoiseRatioAskedForIn2500Hz) {
    const struct {
        double snrDb;
        int index;  // 0: 8,000 Hz, 3: 22,050 Hz, 5: 48,000 Hz
    } kCases[] = {{0, 0}, {-6, 5}, {-9, 3}};
    for (const auto& c : kCases) {
        std::mt19937 rng(31 + c.index);
        const RadioClip clip = WhiteClip(rng, c.index, c.snrDb);
        const std::vector<double> x = SamplesOf(clip.wav);
        const int rate = clip.rate;
        const auto margin = static_cast<std::size_t>(0.01 * rate);
        // The noise: its power in all and within 2,500 Hz of the lead.
        const auto leadEnd = static_cast<std::size_t>(clip.keying.front().second * rate) - margin;
        double noiseAll = 0;
        for (std::size_t i = margin; i < leadEnd; ++i) noiseAll += x[i] * x[i];
        noiseAll /= static_cast<double>(leadEnd - margin);
        const double noiseInBand = BandPower(x, margin, leadEnd, rate, 100, 2600);
        // The tone.
        const double w = 2 * std::numbers::pi * clip.tonesHz[0] / rate;
        double at = 0;
        double weighted = 0;
        double total = 0;
        for (const auto& [on, length] : clip.keying) {
            const auto begin = static_cast<std::size_t>(at * rate) + margin;
            const auto end = static_cast<std::size_t>((at + length) * rate) - margin;
            at += length;
            if (!on || end <= begin) continue;
            const auto n = static_cast<double>(end - begin);
            double in = 0;
            double quadrature = 0;
            for (std::size_t i = begin; i < end; ++i) {
                in += x[i] * std::cos(w * static_cast<double>(i));
                quadrature += x[i] * std::sin(w * static_cast<double>(i));
            }
            const double squared = 4 * (in * in + quadrature * quadrature) / (n * n) - 4 * noiseAll / n;
            weighted += squared * n;
            total += n;
        }
        const double tonePower = weighted / total / 2;
        const double measured = 10 * std::log10(tonePower / noiseInBand);
        EXPECT_NEAR(measured, c.snrDb, 1.0) << "rate " << rate;
    }
}

// The CW filter's response, from its impulse response: -3 dB points 250 Hz
// apart around the centre asked for, steep skirts.
TEST(RadioClips, CwFilterIs250HzWideAroundItsCentre) {
    for (const int rate : {8000, 48000}) {
        for (const double centre : {500.0, 900.0}) {
            std::vector<double> impulse(rate / 2, 0.0);
            impulse[0] = 1;
            CwFilter(rate, centre, 250).Run(impulse);
            const auto gain = [&](double hz) {
                std::complex<double> h = 0;
                for (std::size_t n = 0; n < impulse.size(); ++n)
                    h += impulse[n] * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(n) / rate);
                return std::abs(h);
            };
            EXPECT_NEAR(gain(centre), 1, 0.05);
            // The -3 dB points, 1 Hz apart from the centre outwards.
            double low = centre;
            while (gain(low) > std::sqrt(0.5)) low -= 1;
            double high = centre;
            while (gain(high) > std::sqrt(0.5)) high += 1;
            EXPECT_NEAR(high - low, 250, 0.15 * 250) << rate << " Hz, centre " << centre;
            EXPECT_NEAR((high + low) / 2, centre, 15) << rate << " Hz";
            EXPECT_LT(gain(centre - 300), 0.06);
            EXPECT_LT(gain(centre + 300), 0.06);
        }
    }
}

// "PARIS " at Farnsworth spacing takes 60 / overall wpm seconds, its
// letters keyed at their own speed, the word gap 7/3 of the letter gap.
TEST(RadioClips, FarnsworthSpacingStretchesTheGapsToTheOverallSpeed) {
    const int rate = 8000;
    const Pace pace = FarnsworthPace(20, 5);
    std::mt19937 rng(5);
    const KeyedTimeline timeline = KeyTimeline(
        SignsOf("PARIS PARIS PARIS"), [&](std::size_t) { return pace; }, 0, 0.5, rng);
    std::vector<double> x(static_cast<std::size_t>(timeline.seconds * rate), 0.0);
    AddKeyedTone(x, timeline.keying, rate, 700, 1, 0);
    // The key down where the sound stood above a tenth within the last 2 ms.
    std::vector<std::pair<double, double>> marks;  // begin, end in seconds
    std::size_t lastLoud = 0;
    bool on = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) > 0.1) {
            if (!on) marks.emplace_back(static_cast<double>(i) / rate, 0);
            on = true;
            lastLoud = i;
        } else if (on && i - lastLoud > static_cast<std::size_t>(0.002 * rate)) {
            on = false;
            marks.back().second = static_cast<double>(lastLoud) / rate;
        }
    }
    ASSERT_EQ(marks.size(), 3u * 14);  // P 4, A 2, R 3, I 2, S 3 elements
    EXPECT_NEAR(marks[14].first - marks[0].first, 60.0 / 5, 0.02);
    EXPECT_NEAR(marks[28].first - marks[14].first, 60.0 / 5, 0.02);
    const double dot = marks[0].second - marks[0].first;
    EXPECT_NEAR(dot, 1.2 / 20, 0.005);
    const double letterGap = marks[4].first - marks[3].second;  // P to A
    const double wordGap = marks[14].first - marks[13].second;
    EXPECT_GT(letterGap, 10 * dot);
    EXPECT_NEAR(wordGap / letterGap, 7.0 / 3, 0.02);
    EXPECT_NEAR(marks[1].first - marks[0].second, 1.2 / 20, 0.005);  // within a letter: one unit
}

// The hum's strongest line is its 50 Hz fundamental, the second harmonic
// about 6 dB under it.
TEST(RadioClips, HumHasItsFundamentalAt50Hz) {
    std::mt19937 rng(50);
    const RadioClip clip = HumOnlyClip(rng, 0);
    ASSERT_EQ(clip.rate, 8000);
    const std::vector<double> x = SamplesOf(clip.wav);
    const std::size_t count = 4 * 8000;
    double strongestHz = 0;
    double strongest = 0;
    for (double hz = 20; hz <= 1100; hz += 0.25) {
        const double line = Line(x, count, 8000, hz);
        if (line > strongest) {
            strongest = line;
            strongestHz = hz;
        }
    }
    EXPECT_NEAR(strongestHz, 50, 0.2);
    double second = 0;
    for (double hz = 99.5; hz <= 100.5; hz += 0.02) second = std::max(second, Line(x, count, 8000, hz));
    EXPECT_NEAR(20 * std::log10(second / strongest), -6, 1.5);
}

// Every condition makes the same clip from the same seed and another from
// another seed; text only where there is Morse, and no clip longer than
// about 90 s.
TEST(RadioClips, ConditionsAreSeededAndKeepTheirPromises) {
    for (const Condition& condition : RadioConditions()) {
        SCOPED_TRACE(condition.name);
        const RadioClip a = MakeRadioClip(condition, 100000, 0);
        EXPECT_EQ(a.wav, MakeRadioClip(condition, 100000, 0).wav);
        EXPECT_NE(a.wav, MakeRadioClip(condition, 100001, 0).wav);
        EXPECT_EQ(!a.text.empty(), condition.morse);
        EXPECT_LT(a.seconds, 100);
        EXPECT_EQ(a.wav.size(), 44 + 2 * static_cast<std::size_t>(std::lround(a.seconds * a.rate)));
    }
}

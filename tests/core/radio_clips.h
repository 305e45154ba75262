// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded clips of Morse as a real receiver gives them, and of a receiver
// with no Morse on it, to measure the listener by: the receiver's narrow CW
// filter and its ringing, slow fading, a steady carrier beside the signal,
// mains hum, a second station, Farnsworth spacing, a hand that changes speed
// at once; and silence, steady tones, hum, band-limited and coloured noise.
// Built on keyed_clips.h (keying, signs, WAV file) and, like it, kept apart
// from the program's own sound code.
//
// Levels: the keyed tone of the station to read has amplitude 1 (power
// 1/2) while the sound is put together; white noise is given as the
// signal-to-noise ratio in 2,500 Hz, hum and carriers relative to the tone.
// The finished sound is scaled to a sane level (RMS 0.2 at most, peaks
// below 0.9), which keeps every ratio.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/keyed_clips.h"

namespace lettrix::test_clips {

inline constexpr int kRadioRates[] = {8000, 11025, 16000, 22050, 44100, 48000};

struct RadioClip {
    std::string text;  // what is to be read (the first station's text); empty without Morse
    std::string wav;   // the whole file, 16-bit PCM mono
    int rate = 0;
    double seconds = 0;
    std::vector<double> tonesHz;      // the keyed tones: first the station to read, then the others
    std::vector<std::string> others;  // the other stations' texts, in the order of their tones
    double readToneHz = 0;            // the tone to ask for (--tone); 0: the strongest is to be read
    bool anyStation = false;          // the text of any station read counts (the one picked)
    Keying keying;                    // the first station's keying from the clip's start
};

// Gaussian white noise, fast enough for hours of sound (splitmix64 and the
// Box-Muller transform).
class GaussNoise {
public:
    explicit GaussNoise(std::uint64_t seed) : state_(seed) {}
    double operator()() {
        if (spare_) {
            spare_ = false;
            return next_;
        }
        const double u1 = (static_cast<double>(Bits() >> 11) + 0.5) * 0x1.0p-53;
        const double u2 = static_cast<double>(Bits() >> 11) * 0x1.0p-53;
        const double r = std::sqrt(-2 * std::log(u1));
        next_ = r * std::sin(2 * std::numbers::pi * u2);
        spare_ = true;
        return r * std::cos(2 * std::numbers::pi * u2);
    }

private:
    std::uint64_t Bits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
    double next_ = 0;
    bool spare_ = false;
};

inline double Uniform(std::mt19937& rng, double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(rng);
}

inline double DbToAmplitude(double db) { return std::pow(10.0, db / 20); }

// The standard deviation of white noise at `snrDb` in 2,500 Hz against a
// tone of amplitude 1: its power sigma^2 spreads over rate / 2, so 2,500 /
// (rate / 2) of it falls into the measuring band.
inline double NoiseSigma(int rate, double snrDb) {
    return std::sqrt(0.5 * rate / 5000.0 * std::pow(10.0, -snrDb / 10));
}

inline void AddWhiteNoise(std::vector<double>& samples, double sigma, GaussNoise& noise) {
    for (double& v : samples) v += sigma * noise();
}

// The signs of `text` (capitals, figures, spaces between words).
inline std::vector<std::string> SignsOf(const std::string& text) {
    std::vector<std::string> signs;
    for (char c : text) signs.emplace_back(c == ' ' ? "" : SignOf(c));
    return signs;
}

// The gaps of Farnsworth spacing (ARRL): letters at `charWpm`, the time
// added to the gaps chosen so that "PARIS " takes 60 / overallWpm seconds:
// ta = (60 c - 37.2 s) / (s c), letter gap 3 ta / 19, word gap 7 ta / 19.
inline Pace FarnsworthPace(double charWpm, double overallWpm) {
    const double ta = (60 * charWpm - 37.2 * overallWpm) / (overallWpm * charWpm);
    return {1.2 / charWpm, 3 * ta / 19, 4 * ta / 19};
}

// A receiver's CW filter: an 8th-order Butterworth bandpass (four biquads,
// bilinear transform with prewarped edges), unity gain at the centre.
class CwFilter {
public:
    CwFilter(int rate, double centreHz, double widthHz) {
        const double fs = rate;
        const double low = std::max(1.0, centreHz - widthHz / 2);
        const double high = centreHz + widthHz / 2;
        const double w1 = 2 * fs * std::tan(std::numbers::pi * low / fs);
        const double w2 = 2 * fs * std::tan(std::numbers::pi * high / fs);
        const double w0sq = w1 * w2;
        const double band = w2 - w1;
        using C = std::complex<double>;
        // The 4th-order lowpass prototype's poles in the upper half plane;
        // each gives two bandpass poles, each of them a biquad with its
        // conjugate.
        for (int k = 0; k < 2; ++k) {
            const double angle = std::numbers::pi * (2 * k + 1 + 4) / 8;
            const C p(std::cos(angle), std::sin(angle));
            const C root = std::sqrt(p * p * band * band / 4.0 - w0sq);
            for (const C s : {p * band / 2.0 + root, p * band / 2.0 - root}) {
                const C z = (1.0 + s / (2 * fs)) / (1.0 - s / (2 * fs));
                stages_.push_back({-2 * z.real(), std::norm(z), 0, 0, 0, 0});
            }
        }
        // Unity gain at the centre.
        const double centre = 2 * std::atan(std::sqrt(w0sq) / (2 * fs));
        const C e = std::exp(C(0, -centre));
        C h = 1;
        for (const Stage& st : stages_) h *= (1.0 - e * e) / (1.0 + st.a1 * e + st.a2 * e * e);
        gain_ = 1 / std::abs(h);
    }

    void Run(std::vector<double>& samples) {
        for (double& v : samples) {
            double x = v * gain_;
            for (Stage& st : stages_) {
                const double y = x - st.x2 - st.a1 * st.y1 - st.a2 * st.y2;
                st.x2 = st.x1;
                st.x1 = x;
                st.y2 = st.y1;
                st.y1 = y;
                x = y;
            }
            v = x;
        }
    }

private:
    struct Stage {
        double a1, a2, x1, x2, y1, y2;  // y = x - x[-2] - a1 y[-1] - a2 y[-2]
    };
    std::vector<Stage> stages_;
    double gain_ = 1;
};

// Mains hum: a fundamental drifting slowly between 49.9 and 50.1 Hz and its
// harmonics up to 1 kHz, amplitudes falling as 1/k, random phases; `power`
// in all.
inline void AddHum(std::vector<double>& samples, int rate, double power, std::mt19937& rng) {
    constexpr int kHarmonics = 20;
    double sum = 0;
    for (int k = 1; k <= kHarmonics; ++k) sum += 0.5 / (k * k);
    const double scale = std::sqrt(power / sum);
    std::vector<std::complex<double>> start(kHarmonics);
    for (int k = 1; k <= kHarmonics; ++k) start[k - 1] = std::polar(scale / k, Uniform(rng, 0, 2 * std::numbers::pi));
    const double fromHz = Uniform(rng, 49.9, 50.1);
    const double toHz = Uniform(rng, 49.9, 50.1);
    const double n = std::max<double>(1, static_cast<double>(samples.size()));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double hz = fromHz + (toHz - fromHz) * static_cast<double>(i) / n;
        phase += 2 * std::numbers::pi * hz / rate;
        const std::complex<double> turn = std::polar(1.0, phase);
        std::complex<double> power_k = turn;
        double v = 0;
        for (int k = 0; k < kHarmonics; ++k) {
            v += (start[k] * power_k).imag();
            power_k *= turn;
        }
        samples[i] += v;
    }
}

inline void AddSteadyTone(std::vector<double>& samples, int rate, double hz, double amplitude, double phase,
                          std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    const double ramp = 0.005 * rate;
    for (std::size_t n = from; n < to; ++n) {
        const double edge = static_cast<double>(std::min(n - from, to - 1 - n));
        const double shape = edge < ramp ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / ramp) : 1.0;
        samples[n] += amplitude * shape * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate + phase);
    }
}

// Scales the sound to a sane level: RMS 0.2 at most, peaks below 0.9.
inline void Normalise(std::vector<double>& samples) {
    double power = 0;
    double peak = 0;
    for (double v : samples) {
        power += v * v;
        peak = std::max(peak, std::abs(v));
    }
    if (peak == 0) return;
    const double rms = std::sqrt(power / static_cast<double>(samples.size()));
    const double scale = std::min(0.2 / rms, 0.9 / peak);
    for (double& v : samples) v *= scale;
}

// One keyed station: its text, keying and tone.
struct Station {
    std::string text;
    KeyedTimeline timeline;
    double toneHz = 700;
    double amplitude = 1;
    double startSeconds = 0;  // where its keying begins in the clip
    double wpm = 20;          // its mean speed
};

// A hand at a speed drifting from `wpmStart` to `wpmEnd` (even spacing).
inline Station HandStation(std::mt19937& rng, const std::string& text, double wpmStart, double wpmEnd, double toneHz,
                           double jitter = 0.15) {
    Station st;
    st.text = text;
    st.toneHz = toneHz;
    st.wpm = (wpmStart + wpmEnd) / 2;
    const std::vector<std::string> signs = SignsOf(text);
    const auto paceAt = [&](std::size_t i) {
        const double progress = signs.size() > 1 ? static_cast<double>(i) / static_cast<double>(signs.size() - 1) : 0;
        return EvenPace(wpmStart + (wpmEnd - wpmStart) * progress);
    };
    st.timeline = KeyTimeline(signs, paceAt, jitter, Uniform(rng, 0.3, 1.0), rng);
    return st;
}

// The stations' sum, `seconds` long at least; each station's sound passes
// `shape` (the fading of one station) before it is added.
template <class Shape>
std::vector<double> KeyedSound(const std::vector<Station>& stations, int rate, std::mt19937& rng, Shape shape) {
    double seconds = 0;
    for (const Station& st : stations) seconds = std::max(seconds, st.startSeconds + st.timeline.seconds);
    std::vector<double> sum(static_cast<std::size_t>(seconds * rate), 0.0);
    std::vector<double> one;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const Station& st = stations[i];
        one.assign(sum.size(), 0.0);
        AddKeyedTone(one, st.timeline.keying, rate, st.toneHz, st.amplitude, Uniform(rng, 0, 2 * std::numbers::pi),
                     static_cast<std::size_t>(st.startSeconds * rate));
        shape(i, one);
        for (std::size_t n = 0; n < sum.size(); ++n) sum[n] += one[n];
    }
    return sum;
}

inline std::vector<double> KeyedSound(const std::vector<Station>& stations, int rate, std::mt19937& rng) {
    return KeyedSound(stations, rate, rng, [](std::size_t, std::vector<double>&) {});
}

// The finished clip: scaled, written, the stations noted (the first is the
// one to read).
inline RadioClip Finish(std::vector<double>& samples, int rate, const std::vector<Station>& stations) {
    Normalise(samples);
    RadioClip clip;
    clip.rate = rate;
    clip.seconds = static_cast<double>(samples.size()) / rate;
    clip.wav = WavOf(samples, rate);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        clip.tonesHz.push_back(stations[i].toneHz);
        if (i > 0) clip.others.push_back(stations[i].text);
    }
    if (!stations.empty()) {
        clip.text = stations[0].text;
        clip.keying = stations[0].timeline.keying;
        clip.keying.front().second += stations[0].startSeconds;
    }
    return clip;
}

// The usual station of a clip: random words, 15 to 30 wpm drifting, a tone
// of 400 to 1,000 Hz; 100 characters when the hand is slow, else 150, so
// that a clip lasts about 90 s at most.
inline Station UsualStation(std::mt19937& rng) {
    const double wpmStart = Uniform(rng, 15, 30);
    const double wpmEnd = Uniform(rng, 15, 30);
    const double toneHz = Uniform(rng, 400, 1000);
    const std::size_t letters = wpmStart + wpmEnd < 44 ? 100 : 150;
    const std::string text = RandomWords(rng, letters);
    return HandStation(rng, text, wpmStart, wpmEnd, toneHz);
}

inline int RateOf(int index) { return kRadioRates[index % 6]; }

// A tone `from` to `to` Hz away from `hz`, on a random side, kept within
// `low` to `high` (the other side when it would leave them).
inline double ToneBeside(std::mt19937& rng, double hz, double from, double to, double low, double high) {
    const double apart = Uniform(rng, from, to);
    const bool above = rng() % 2 == 0;
    double other = above ? hz + apart : hz - apart;
    if (other < low || other > high) other = above ? hz - apart : hz + apart;
    return other;
}

// --- Morse on the air

inline RadioClip WhiteClip(std::mt19937& rng, int index, double snrDb) {
    const int rate = RateOf(index);
    const std::vector<Station> stations{UsualStation(rng)};
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, snrDb), noise);
    return Finish(samples, rate, stations);
}

// Signal and white noise (0 dB in 2,500 Hz) through a 250 Hz CW filter
// centred on the tone.
inline RadioClip CwFilterClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    const std::vector<Station> stations{UsualStation(rng)};
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    CwFilter(rate, stations[0].toneHz, 250).Run(samples);
    return Finish(samples, rate, stations);
}

// Slow fading: 0.1 to 0.5 Hz, 10 to 20 dB deep (gain in dB = -depth (1 -
// cos(2 pi f t + phi)) / 2); the noise at `snrDb` of the unfaded signal.
inline RadioClip FadingClip(std::mt19937& rng, int index, double snrDb) {
    const int rate = RateOf(index);
    const std::vector<Station> stations{UsualStation(rng)};
    const double hz = Uniform(rng, 0.1, 0.5);
    const double depth = Uniform(rng, 10, 20);
    const double phi = Uniform(rng, 0, 2 * std::numbers::pi);
    std::vector<double> samples = KeyedSound(stations, rate, rng, [&](std::size_t, std::vector<double>& one) {
        for (std::size_t n = 0; n < one.size(); ++n) {
            const double t = static_cast<double>(n) / rate;
            one[n] *= DbToAmplitude(-depth * (1 - std::cos(2 * std::numbers::pi * hz * t + phi)) / 2);
        }
    });
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, snrDb), noise);
    return Finish(samples, rate, stations);
}

// A steady carrier 150 to 300 Hz beside the tone, 0 to 6 dB stronger than
// it, and white noise at 0 dB.
inline RadioClip CarrierClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    const std::vector<Station> stations{UsualStation(rng)};
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    const double carrierHz = ToneBeside(rng, stations[0].toneHz, 150, 300, 300, 1200);
    AddSteadyTone(samples, rate, carrierHz, DbToAmplitude(Uniform(rng, 0, 6)), Uniform(rng, 0, 2 * std::numbers::pi));
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    return Finish(samples, rate, stations);
}

// Mains hum 10 dB over the tone and white noise at 0 dB.
inline RadioClip HumClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    const std::vector<Station> stations{UsualStation(rng)};
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    AddHum(samples, rate, 0.5 * 10, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    return Finish(samples, rate, stations);
}

// A second station 150 to 300 Hz away, with other words at its own speed
// (15 to 30 wpm) and timing, `strongerDb` over the first (0: equal), and
// white noise at 0 dB in 2,500 Hz of the first. The text to read is the
// first station's, asked for by its tone.
inline RadioClip SecondStationClip(std::mt19937& rng, int index, double strongerDb) {
    const int rate = RateOf(index);
    std::vector<Station> stations{UsualStation(rng)};
    const double otherHz = ToneBeside(rng, stations[0].toneHz, 150, 300, 400, 1000);
    const double wpm = Uniform(rng, 15, 30);
    // About as long as the first.
    const auto letters = static_cast<std::size_t>(static_cast<double>(stations[0].text.size()) * wpm / stations[0].wpm);
    const std::string words = RandomWords(rng, letters);
    stations.push_back(HandStation(rng, words, wpm, wpm * Uniform(rng, 0.9, 1.1), otherHz));
    stations[1].amplitude = DbToAmplitude(strongerDb);
    stations[1].startSeconds = Uniform(rng, 0, 3);
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    RadioClip clip = Finish(samples, rate, stations);
    clip.readToneHz = clip.tonesHz[0];
    return clip;
}

// Two stations of equal strength and nothing asked for: whichever is read,
// it is to be read right.
inline RadioClip PickedStationClip(std::mt19937& rng, int index) {
    RadioClip clip = SecondStationClip(rng, index, 0);
    clip.readToneHz = 0;
    clip.anyStation = true;
    return clip;
}

// The same with the second station 2 to 3 dB the stronger and nothing asked
// for: the strongest (the second) is to be read.
inline RadioClip StrongestStationClip(std::mt19937& rng, int index) {
    RadioClip clip = SecondStationClip(rng, index, Uniform(rng, 2, 3));
    std::swap(clip.text, clip.others[0]);
    std::swap(clip.tonesHz[0], clip.tonesHz[1]);
    clip.keying.clear();
    clip.readToneHz = 0;
    return clip;
}

// Letters at 18 to 25 wpm spaced as 5 to 10 wpm (Farnsworth), white noise
// at 0 dB; about 60 characters (fewer at the slowest, so that the clip stays
// within about 90 s).
inline RadioClip FarnsworthClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    const double charWpm = Uniform(rng, 18, 25);
    const double overallWpm = Uniform(rng, 5, 10);
    Station st;
    st.toneHz = Uniform(rng, 400, 1000);
    st.text = RandomWords(rng, std::min<std::size_t>(60, static_cast<std::size_t>(7 * overallWpm)));
    const Pace pace = FarnsworthPace(charWpm, overallWpm);
    st.timeline = KeyTimeline(
        SignsOf(st.text), [&](std::size_t) { return pace; }, 0.15, Uniform(rng, 0.3, 1.0), rng);
    const std::vector<Station> stations{st};
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    return Finish(samples, rate, stations);
}

// A hand that changes speed at once, at a word gap: halves or doubles it
// (26 to 32 wpm and half that), or jumps by 3.3 (10 to 12 wpm and 33 to 40),
// either way first, once or there and back; up to 100 characters, white noise at
// 0 dB.
inline RadioClip SpeedJumpClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    double slow = 0;
    double fast = 0;
    if (rng() % 2 == 0) {
        fast = Uniform(rng, 26, 32);
        slow = fast / 2;
    } else {
        slow = Uniform(rng, 10, 12);
        fast = slow * 3.3;
    }
    if (rng() % 2 == 0) std::swap(slow, fast);  // the first speed is called slow from here on
    const bool back = rng() % 2 == 0;
    // Up to 100 characters, fewer when most of them are slow, so that the
    // clip lasts about 90 s at most (a character with its share of a word
    // gap takes about 16.8 / wpm seconds).
    const double firstShare = back ? 2.0 / 3 : 0.5;
    const double perCharacter = 16.8 * (firstShare / slow + (1 - firstShare) / fast);
    Station st;
    st.toneHz = Uniform(rng, 400, 1000);
    st.text = RandomWords(rng, std::min<std::size_t>(100, static_cast<std::size_t>(85 / perCharacter)));
    const std::vector<std::string> signs = SignsOf(st.text);
    std::vector<std::size_t> wordGaps;
    for (std::size_t i = 0; i < signs.size(); ++i)
        if (signs[i].empty()) wordGaps.push_back(i);
    // The jumps: at a word gap near the middle, or near a third and two thirds.
    std::vector<std::size_t> jumps;
    const auto gapNear = [&](double share) {
        const double at = share + Uniform(rng, -0.08, 0.08);
        return wordGaps[std::min(wordGaps.size() - 1, static_cast<std::size_t>(at * wordGaps.size()))];
    };
    if (back) {
        jumps = {gapNear(1.0 / 3), gapNear(2.0 / 3)};
    } else {
        jumps = {gapNear(0.5)};
    }
    const auto paceAt = [&](std::size_t i) {
        // The word gap of a jump is already at the new speed.
        const auto passed =
            static_cast<std::size_t>(std::count_if(jumps.begin(), jumps.end(), [&](std::size_t j) { return i >= j; }));
        return EvenPace(passed % 2 == 0 ? slow : fast);
    };
    st.timeline = KeyTimeline(signs, paceAt, 0.15, Uniform(rng, 0.3, 1.0), rng);
    const std::vector<Station> stations{st};
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    return Finish(samples, rate, stations);
}

// --- No Morse: nothing is to be read

inline std::vector<double> Quiet(std::mt19937& rng, int rate) {
    return std::vector<double>(static_cast<std::size_t>(Uniform(rng, 20, 40) * rate), 0.0);
}

inline RadioClip NoMorse(std::vector<double>& samples, int rate, bool scale = true) {
    if (scale) Normalise(samples);
    RadioClip clip;
    clip.rate = rate;
    clip.seconds = static_cast<double>(samples.size()) / rate;
    clip.wav = WavOf(samples, rate);
    return clip;
}

// Digital silence, or (every other clip) dither of about one step of 16 bits.
inline RadioClip SilenceClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    std::vector<double> samples = Quiet(rng, rate);
    if (index % 2 == 1) {
        GaussNoise noise(rng());
        AddWhiteNoise(samples, 1.0 / 32768, noise);
    }
    return NoMorse(samples, rate, false);
}

// A steady tone of 300 to 1,200 Hz, from within the first 2 s to the end or
// near it; every other clip in white noise at 0 to +10 dB.
inline RadioClip SteadyToneClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    std::vector<double> samples = Quiet(rng, rate);
    const auto from = static_cast<std::size_t>(Uniform(rng, 0, 2) * rate);
    const std::size_t to = samples.size() - static_cast<std::size_t>(Uniform(rng, 0, 2) * rate);
    AddSteadyTone(samples, rate, Uniform(rng, 300, 1200), 1, Uniform(rng, 0, 2 * std::numbers::pi), from, to);
    if (index % 2 == 1) {
        GaussNoise noise(rng());
        AddWhiteNoise(samples, NoiseSigma(rate, Uniform(rng, 0, 10)), noise);
    }
    return NoMorse(samples, rate);
}

// Hum and white noise as in the hum clips, without the Morse.
inline RadioClip HumOnlyClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    std::vector<double> samples = Quiet(rng, rate);
    AddHum(samples, rate, 0.5 * 10, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 0), noise);
    return NoMorse(samples, rate);
}

// White noise through a 250 Hz CW filter centred at 500 to 900 Hz (every
// other clip), pink noise or brown noise.
inline RadioClip BandNoiseClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    std::vector<double> samples = Quiet(rng, rate);
    GaussNoise noise(rng());
    if (index % 2 == 0) {
        AddWhiteNoise(samples, 1, noise);
        CwFilter(rate, Uniform(rng, 500, 900), 250).Run(samples);
    } else if (index % 4 == 1) {
        // Pink: white noise through Paul Kellet's -3 dB/octave filter.
        double b[7] = {};
        for (double& v : samples) {
            const double w = noise();
            b[0] = 0.99886 * b[0] + w * 0.0555179;
            b[1] = 0.99332 * b[1] + w * 0.0750759;
            b[2] = 0.96900 * b[2] + w * 0.1538520;
            b[3] = 0.86650 * b[3] + w * 0.3104856;
            b[4] = 0.55000 * b[4] + w * 0.5329522;
            b[5] = -0.7616 * b[5] - w * 0.0168980;
            v = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
            b[6] = w * 0.115926;
        }
    } else {
        // Brown: white noise integrated, leaking below a few hertz.
        double y = 0;
        for (double& v : samples) v = y = 0.998 * y + 0.05 * noise();
    }
    return NoMorse(samples, rate);
}

inline RadioClip WhiteNoiseClip(std::mt19937& rng, int index) {
    const int rate = RateOf(index);
    std::vector<double> samples = Quiet(rng, rate);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, 1, noise);
    return NoMorse(samples, rate);
}

// --- The conditions

struct Condition {
    const char* name;
    RadioClip (*make)(std::mt19937& rng, int index);
    bool morse;  // whether there is Morse to read; without it the listener is to read nothing
    const char* what;
};

inline const std::vector<Condition>& RadioConditions() {
    static const std::vector<Condition> kConditions = {
        {"white0", [](std::mt19937& r, int i) { return WhiteClip(r, i, 0); }, true, "white noise, 0 dB in 2.5 kHz"},
        {"white-6", [](std::mt19937& r, int i) { return WhiteClip(r, i, -6); }, true, "white noise, -6 dB"},
        {"white-9", [](std::mt19937& r, int i) { return WhiteClip(r, i, -9); }, true, "white noise, -9 dB"},
        {"cwfilter", CwFilterClip, true, "250 Hz CW filter on the tone, noise 0 dB before it"},
        {"qsb", [](std::mt19937& r, int i) { return FadingClip(r, i, 10); }, true,
         "fading 0.1-0.5 Hz, 10-20 dB deep, +10 dB"},
        {"qsb0", [](std::mt19937& r, int i) { return FadingClip(r, i, 0); }, true, "the same at 0 dB"},
        {"carrier", CarrierClip, true, "steady carrier 150-300 Hz beside, 0 to +6 dB, noise 0 dB"},
        {"hum", HumClip, true, "50 Hz hum and harmonics 10 dB over the tone, noise 0 dB"},
        {"second", [](std::mt19937& r, int i) { return SecondStationClip(r, i, 0); }, true,
         "second station of equal strength 150-300 Hz away, --tone of the first"},
        {"second-stronger", [](std::mt19937& r, int i) { return SecondStationClip(r, i, Uniform(r, 0, 3)); }, true,
         "the second 0-3 dB stronger, --tone of the first"},
        {"second-picked", PickedStationClip, true,
         "second station of equal strength, no --tone: the one read is to be read right"},
        {"second-strongest", StrongestStationClip, true, "the second 2-3 dB stronger, no --tone: read it"},
        {"farnsworth", FarnsworthClip, true, "letters at 18-25 wpm spaced as 5-10 wpm, noise 0 dB"},
        {"jump", SpeedJumpClip, true, "speed x2, x1/2, x3.3 or x1/3.3 at a word gap, noise 0 dB"},
        {"silence", SilenceClip, false, "digital silence or dither"},
        {"steady", SteadyToneClip, false, "a steady tone 300-1200 Hz, with or without noise"},
        {"humonly", HumOnlyClip, false, "hum and white noise"},
        {"bandnoise", BandNoiseClip, false, "noise behind a 250 Hz CW filter, pink or brown noise"},
        {"whitenoise", WhiteNoiseClip, false, "white noise"},
    };
    return kConditions;
}

// The `index`-th clip of a condition from `seed`: the same seed gives the
// same clip, and each condition its own.
inline RadioClip MakeRadioClip(const Condition& condition, std::uint32_t seed, int index) {
    std::uint32_t name = 2166136261u;  // FNV-1a of the name
    for (const char* c = condition.name; *c != '\0'; ++c) name = (name ^ static_cast<unsigned char>(*c)) * 16777619u;
    std::seed_seq seq{seed, name, static_cast<std::uint32_t>(index)};
    std::mt19937 rng(seq);
    return condition.make(rng, index);
}

// A text read as its words, separated by one space (line breaks and runs of
// spaces as one).
inline std::string Words(const std::string& text) {
    std::string words;
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            if (!words.empty() && words.back() != ' ') words += ' ';
        } else {
            words += c;
        }
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// The share of characters right of `got` (1 - edit distance / length, at
// least 0, words compared with one space between them) against the text of
// the clip, or of any of its stations where any counts.
inline double ClipCharactersRight(const RadioClip& clip, const std::string& got) {
    const std::string words = Words(got);
    double right = std::max(0.0, CharactersRight(clip.text, words));
    if (clip.anyStation)
        for (const std::string& other : clip.others) right = std::max(right, CharactersRight(other, words));
    return right;
}

}  // namespace lettrix::test_clips

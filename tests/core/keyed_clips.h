// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded synthesiser of hand-keyed Morse in noise, kept apart from the
// program's own sound generator and listener: element lengths that wander
// around their ideal, a speed that drifts through the clip, a tone that
// starts at a random phase, white noise at a signal-to-noise ratio measured
// in a 2,500 Hz bandwidth, and a WAV file (16-bit PCM mono) around it all.
// The listener's tests and its benchmark take their clips from here; the
// keying timeline, the keyed tone and the WAV file are separate steps, so
// that radio_clips.h builds a receiver's sound from them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lettrix::test_clips {

struct KeyedClip {
    std::string text;  // what was keyed, words separated by one space
    std::string wav;   // the whole file
    double seconds = 0;
    double toneHz = 0;             // the tone it was keyed at
    std::vector<double> signEnds;  // when the last element of each sign ends, seconds
};

struct KeyedClipSettings {
    double wpmStart = 20;
    double wpmEnd = 20;  // reached at the end of the text, linearly
    double toneHz = 700;
    int rate = 8000;
    double jitter = 0.15;      // each element and gap within +- this share
    double snrDb = 100;        // in 2,500 Hz; 100 or more for no noise
    double leadSeconds = 0.5;  // silence (or noise) before and after
};

inline void PutLe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The header of a 16-bit PCM WAV file of `samples` mono samples.
inline std::string PcmHeader(int rate, std::size_t samples, int channels = 1) {
    std::string h = "RIFF";
    const auto data = static_cast<std::uint32_t>(samples * 2 * static_cast<std::size_t>(channels));
    PutLe(h, 36 + data, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);
    PutLe(h, static_cast<std::uint32_t>(channels), 2);
    PutLe(h, static_cast<std::uint32_t>(rate), 4);
    PutLe(h, static_cast<std::uint32_t>(rate * 2 * channels), 4);
    PutLe(h, static_cast<std::uint32_t>(2 * channels), 2);
    PutLe(h, 16, 2);
    h += "data";
    PutLe(h, data, 4);
    return h;
}

// One stretch of keying after another: the key down (true) or up, and how
// long, in seconds.
using Keying = std::vector<std::pair<bool, double>>;

struct KeyedTimeline {
    Keying keying;                 // begins and ends with the key up
    std::vector<double> signEnds;  // when the last element of each sign ends, seconds
    double seconds = 0;            // the whole length
};

// The lengths a hand aims at for one sign, in seconds: the unit (a dot, the
// gap within a sign; a dash is three), the gap after a letter, and what a
// word gap adds to that letter gap.
struct Pace {
    double unit = 0.06;
    double letterGap = 0.18;
    double wordExtra = 0.24;
};

// The even pace of `wpm` words a minute: letter gap 3 units, word gap 7.
inline Pace EvenPace(double wpm) {
    const double unit = 1.2 / wpm;
    return {unit, 3 * unit, 4 * unit};
}

// Keys `signs` (each a sign of '.' and '-'; an empty one is a word gap) as a
// hand does: `paceAt(i)` gives the pace aimed at for the i-th entry, and
// each element and gap comes out within +- `jitter` of it. `lead` seconds of
// the key up before and after.
template <class PaceAt>
KeyedTimeline KeyTimeline(const std::vector<std::string>& signs, PaceAt paceAt, double jitter, double lead,
                          std::mt19937& rng) {
    std::uniform_real_distribution<double> wander(1 - jitter, 1 + jitter);
    KeyedTimeline t;
    Keying& keying = t.keying;
    keying.emplace_back(false, lead);
    double time = lead;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const Pace pace = paceAt(i);
        if (signs[i].empty()) {
            const double pause = pace.wordExtra * wander(rng);  // the letter gap is already there
            keying.back().second += pause;
            time += pause;
            continue;
        }
        for (std::size_t k = 0; k < signs[i].size(); ++k) {
            if (k > 0) keying.emplace_back(false, pace.unit * wander(rng));
            keying.emplace_back(true, (signs[i][k] == '-' ? 3 : 1) * pace.unit * wander(rng));
            time += (k > 0 ? keying[keying.size() - 2].second : 0) + keying.back().second;
        }
        t.signEnds.push_back(time);
        keying.emplace_back(false, pace.letterGap * wander(rng));
        time += keying.back().second;
    }
    keying.back().second += lead;
    for (const auto& k : keying) t.seconds += k.second;
    return t;
}

// Adds the keyed tone of `keying` to `samples` (at `rate`), beginning at
// sample `offset`: each element rises and falls over 5 ms (raised cosine).
inline void AddKeyedTone(std::vector<double>& samples, const Keying& keying, int rate, double toneHz, double amplitude,
                         double phase, std::size_t offset = 0) {
    const std::size_t count = samples.size();
    const double ramp = 0.005 * rate;
    double at = 0;
    for (const auto& [on, length] : keying) {
        const auto begin = offset + static_cast<std::size_t>(at * rate);
        const auto end = std::min(count, offset + static_cast<std::size_t>((at + length) * rate));
        at += length;
        if (!on) continue;
        for (std::size_t n = begin; n < end; ++n) {
            const double fromEdge = static_cast<double>(std::min(n - begin, end - 1 - n));
            const double shape = fromEdge < ramp ? 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / ramp) : 1.0;
            samples[n] += amplitude * shape * std::sin(2 * std::numbers::pi * toneHz * (n - offset) / rate + phase);
        }
    }
}

// A whole WAV file (16-bit PCM mono) of `samples` (full scale -1 to 1;
// beyond it they are clipped).
inline std::string WavOf(const std::vector<double>& samples, int rate) {
    std::string wav = PcmHeader(rate, samples.size());
    wav.reserve(wav.size() + 2 * samples.size());
    for (double v : samples) {
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 32767.0 / 32768) * 32768));
        PutLe(wav, static_cast<std::uint16_t>(q), 2);
    }
    return wav;
}

// Keys `signs` (each a sign of '.' and '-'; an empty one is a word gap).
inline KeyedClip KeySigns(const std::vector<std::string>& signs, const KeyedClipSettings& s, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto paceAt = [&](std::size_t i) {
        const double progress = signs.size() > 1 ? static_cast<double>(i) / static_cast<double>(signs.size() - 1) : 0;
        return EvenPace(s.wpmStart + (s.wpmEnd - s.wpmStart) * progress);
    };
    KeyedTimeline timeline = KeyTimeline(signs, paceAt, s.jitter, s.leadSeconds, rng);
    const auto count = static_cast<std::size_t>(timeline.seconds * s.rate);
    // Noise of power sigma^2 spread over rate / 2 puts 2,500 / (rate / 2) of
    // it into the measuring band; the tone's power is amplitude^2 / 2.
    const bool noisy = s.snrDb < 100;
    const double noisePerTonePower = noisy ? std::pow(10.0, -s.snrDb / 10) * s.rate / 5000.0 : 0;
    double amplitude = 0.5;
    if (noisy) amplitude = std::min(0.5, 0.2 / std::sqrt(noisePerTonePower / 2));
    const double sigma = std::sqrt(noisePerTonePower * amplitude * amplitude / 2);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> samples(count, 0.0);
    std::uniform_real_distribution<double> phaseDist(0, 2 * std::numbers::pi);
    AddKeyedTone(samples, timeline.keying, s.rate, s.toneHz, amplitude, phaseDist(rng));
    if (noisy)
        for (double& v : samples) v += sigma * noise(rng);
    KeyedClip clip;
    clip.signEnds = std::move(timeline.signEnds);
    clip.seconds = static_cast<double>(count) / s.rate;
    clip.toneHz = s.toneHz;
    clip.wav = WavOf(samples, s.rate);
    return clip;
}

// International Morse Code (ITU-R M.1677-1) for letters and figures, written
// out here once more so that the clips do not take their signs from the
// program under test.
inline const char* SignOf(char c) {
    static const char* const kLetters[] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                           ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                           "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
    static const char* const kFigures[] = {"-----", ".----", "..---", "...--", "....-",
                                           ".....", "-....", "--...", "---..", "----."};
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= '0' && c <= '9') return kFigures[c - '0'];
    if (c == '/') return "-..-.";
    if (c == '?') return "..--..";
    if (c == '.') return ".-.-.-";
    return "";
}

// Random words of capitals and figures, `letters` characters in all.
inline std::string RandomWords(std::mt19937& rng, std::size_t letters) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::uniform_int_distribution<int> wordLength(2, 7);
    std::string text;
    while (text.size() < letters) {
        if (!text.empty()) text += ' ';
        for (int n = wordLength(rng); n > 0; --n) text += kAlphabet[pick(rng)];
    }
    return text;
}

inline KeyedClip KeyText(const std::string& text, const KeyedClipSettings& s, std::uint32_t seed) {
    std::vector<std::string> signs;
    for (char c : text) signs.emplace_back(c == ' ' ? "" : SignOf(c));
    KeyedClip clip = KeySigns(signs, s, seed);
    clip.text = text;
    return clip;
}

// The `index`-th clip of a seeded set of hand-keyed random words, as a
// decoder meets them on the air: speed drifting within 15 to 30 wpm, a tone
// of 450 to 950 Hz, the rates 8,000 to 48,000 Hz in turn, white noise at
// `snrDb` in 2,500 Hz.
inline KeyedClip RandomHandClip(std::mt19937& rng, double snrDb, int index, std::size_t letters) {
    static constexpr int kRates[] = {8000, 11025, 16000, 22050, 44100, 48000};
    KeyedClipSettings s;
    s.snrDb = snrDb;
    s.wpmStart = std::uniform_real_distribution<double>(15, 30)(rng);
    s.wpmEnd = std::uniform_real_distribution<double>(15, 30)(rng);
    s.toneHz = std::uniform_real_distribution<double>(450, 950)(rng);
    s.rate = kRates[index % 6];
    return KeyText(RandomWords(rng, letters), s, static_cast<std::uint32_t>(rng()));
}

// Levenshtein distance of two texts.
inline std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The share of characters right: 1 - edit distance / length of the text.
inline double CharactersRight(const std::string& expected, const std::string& got) {
    if (expected.empty()) return got.empty() ? 1.0 : 0.0;
    return 1.0 - static_cast<double>(EditDistance(expected, got)) / static_cast<double>(expected.size());
}

}  // namespace lettrix::test_clips

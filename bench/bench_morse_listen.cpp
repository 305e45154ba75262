// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear: seeded clips of hand-keyed Morse (15 to 30 wpm, drifting,
// element lengths within +-15 %, tones 450 to 950 Hz, rates 8,000 to 48,000
// Hz) in white noise at a signal-to-noise ratio measured in 2,500 Hz, read
// whole as lettrix-cli morse-listen reads them: the WAV file taken apart and
// the Morse read. Counters: characters_right (1 - edit distance / length,
// mean over the clips), x_real_time (seconds of sound read per second), and
// for live reading in pieces of 20 ms the longest and the mean delay from the
// end of a sign to its character (seconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/keyed_clips.h"
#include "core/sound/morse_listener.h"
#include "core/sound/wav_reader.h"

using namespace lettrix;
using namespace lettrix::test_clips;

namespace {

std::vector<KeyedClip> Clips(double snrDb) {
    std::mt19937 rng(1677);
    constexpr int kClips = 12;
    std::vector<KeyedClip> clips;
    clips.reserve(kClips);
    for (int i = 0; i < kClips; ++i) clips.push_back(RandomHandClip(rng, snrDb, i, 150));
    return clips;
}

Text Read(const std::string& wav) {
    Text text;
    std::unique_ptr<sound::MorseListener> listener;
    sound::WavReader reader([&](const float* samples, std::size_t count) {
        if (!listener) listener = std::make_unique<sound::MorseListener>(static_cast<int>(reader.sampleRate()));
        listener->Feed(samples, count, text);
    });
    for (std::size_t at = 0; at < wav.size(); at += 65536)
        reader.Feed(wav.data() + at, std::min<std::size_t>(65536, wav.size() - at));
    reader.Finish();
    if (listener) listener->Finish(text);
    return text;
}

void BM_MorseListen(benchmark::State& state) {
    const double snr = -static_cast<double>(state.range(0));
    const std::vector<KeyedClip> clips = Clips(snr);
    double seconds = 0;
    for (const KeyedClip& clip : clips) seconds += clip.seconds;
    double right = 0;
    double worst = 1;
    for (auto _ : state) {
        right = 0;
        worst = 1;
        for (const KeyedClip& clip : clips) {
            const Text text = Read(clip.wav);
            const double share = CharactersRight(clip.text, text);
            right += share;
            worst = std::min(worst, share);
        }
    }
    state.counters["snr_db"] = snr;
    state.counters["characters_right"] = right / static_cast<double>(clips.size());
    state.counters["worst_clip"] = worst;
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MorseListen)->Arg(0)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Live: the samples arrive in pieces of 20 ms; the delay of a character is
// the time from the end of its sign's last element to the end of the piece
// after which it appeared. Two signals follow each other, the second after
// seven seconds of silence and at another tone and speed (a new station), so
// that the first characters of a signal, read before and after a clean
// restart, are measured too (delay_first_s: the longest over the first three
// characters of each signal).
void BM_MorseListenLiveDelay(benchmark::State& state) {
    const int rate = 48000;
    const double wpm = static_cast<double>(state.range(0));
    std::vector<float> samples;
    std::vector<double> signEnds;
    std::vector<std::size_t> firsts;  // the index of each signal's first sign
    std::mt19937 rng(73);
    const double tones[] = {700, 560};
    const double speeds[] = {wpm, std::min(40.0, wpm * 1.2)};
    for (int part = 0; part < 2; ++part) {
        KeyedClipSettings s;
        s.snrDb = 0;
        s.rate = rate;
        s.toneHz = tones[part];
        s.wpmStart = s.wpmEnd = speeds[part];
        const KeyedClip clip = KeyText(RandomWords(rng, 40), s, 5 + static_cast<std::uint32_t>(part));
        const double offset = static_cast<double>(samples.size()) / rate;
        firsts.push_back(signEnds.size());
        for (double end : clip.signEnds) signEnds.push_back(offset + end);
        sound::WavReader reader([&](const float* p, std::size_t n) { samples.insert(samples.end(), p, p + n); });
        reader.Feed(clip.wav.data(), clip.wav.size());
        reader.Finish();
        if (part == 0) samples.resize(samples.size() + 7 * rate, 0.0f);
    }
    double longest = 0;
    double first = 0;
    double sum = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        sound::MorseListener listener(rate);
        Text text;
        const std::size_t piece = rate / 50;
        longest = first = sum = 0;
        count = 0;
        std::size_t sign = 0;
        for (std::size_t at = 0; at < samples.size(); at += piece) {
            const std::size_t n = std::min(piece, samples.size() - at);
            listener.Feed(samples.data() + at, n, text);
            const double now = static_cast<double>(at + n) / rate;
            for (char c : text) {
                if (c == ' ' || c == '\r' || c == '\n' || sign >= signEnds.size()) continue;
                const double delay = now - signEnds[sign];
                for (std::size_t f : firsts)
                    if (sign >= f && sign < f + 3) first = std::max(first, delay);
                ++sign;
                longest = std::max(longest, delay);
                sum += delay;
                ++count;
            }
            text.clear();
        }
    }
    state.counters["wpm"] = wpm;
    state.counters["delay_longest_s"] = longest;
    state.counters["delay_first_s"] = first;
    state.counters["delay_mean_s"] = count > 0 ? sum / static_cast<double>(count) : 0;
    state.counters["characters_read"] = static_cast<double>(count);
    state.counters["signs_keyed"] = static_cast<double>(signEnds.size());
}
BENCHMARK(BM_MorseListenLiveDelay)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

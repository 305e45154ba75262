// SPDX-License-Identifier: GPL-3.0-or-later
// Morse sound: making one minute of sound, piece by piece into a reused
// buffer, as playback and lettrix-cli morse-sound do.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/sound/morse_sound.h"

using namespace lettrix;

namespace {

// Text that sounds for at least `seconds` at the given settings.
Text TextLasting(double seconds, const sound::MorseSoundSettings& s) {
    const TextView words[] = {"CQ CQ DE DL1ABC ", "HALLO WELT ", "PARIS ", "73 UND GUTE NACHT, ", "1945/2024 "};
    Text text;
    for (std::size_t i = 0; sound::MeasureMorseSound(text, s).samples < seconds * s.sampleRate; ++i)
        text += words[i % 5];
    return text;
}

void BM_MorseSoundMinute(benchmark::State& state) {
    sound::MorseSoundSettings s;
    s.wpm = static_cast<int>(state.range(0));
    const Text text = TextLasting(60.0, s);
    std::vector<std::int16_t> buffer(4096);
    std::size_t samples = 0;
    for (auto _ : state) {
        sound::MorseSoundGenerator generator(text, s);
        samples = 0;
        while (const std::size_t n = generator.Fill(buffer.data(), buffer.size())) samples += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / s.sampleRate;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * samples));
}
BENCHMARK(BM_MorseSoundMinute)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

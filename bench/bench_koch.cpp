// SPDX-License-Identifier: GPL-3.0-or-later
// The Koch trainer: a 5-minute lesson made and written as a WAV file, as
// lettrix-cli koch and "Übungsaufnahme speichern…" do; and the scoring of
// a typed answer to it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/practice/koch.h"
#include "core/sound/wav_file.h"

using namespace lettrix;
using namespace lettrix::practice;

namespace {

void BM_KochLessonWav(benchmark::State& state) {
    LessonSettings s;
    s.lesson = kLastLesson;
    s.minutes = kMaxMinutes;
    s.wpm = static_cast<int>(state.range(0));
    s.seed = 1;
    const std::string path = "/tmp/lettrix-bench-koch.wav";
    for (auto _ : state) {
        const Text text = LessonText(s);
        if (sound::SaveMorseWav(path, text, SoundOf(s)) != 0) state.SkipWithError("cannot write");
        benchmark::DoNotOptimize(text.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_KochLessonWav)->Arg(12)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// The answer to a 5-minute lesson at 40 wpm, one character in twenty left
// out and one mistyped.
void BM_KochScore(benchmark::State& state) {
    LessonSettings s;
    s.lesson = kLastLesson;
    s.minutes = kMaxMinutes;
    s.wpm = kMaxWpm;
    const Text sent = LessonText(s);
    Text typed;
    for (std::size_t i = 0; i < sent.size(); ++i)
        if (i % 20 == 3)
            continue;
        else
            typed += i % 20 == 11 ? 'K' : sent[i];
    for (auto _ : state) {
        const Score score = ScoreAnswer(sent, typed);
        benchmark::DoNotOptimize(score.percent);
    }
    state.counters["characters"] = static_cast<double>(sent.size());
}
BENCHMARK(BM_KochScore)->Unit(benchmark::kMillisecond);

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The display line index of the output panes over 16 MiB: a binary listing
// (one paragraph of eight-digit groups), a text of words and line breaks, and
// one run without a space (wrapped anywhere).
#include <benchmark/benchmark.h>

#include <random>

#include "core/codes/ascii_codes.h"
#include "core/wrap.h"

using namespace lettrix;

namespace {

constexpr std::size_t kSize = 16u << 20;

Text Words() {
    static const char* words[] = {"Der", "schnelle", "braune", "Fuchs", "springt", "den", "faulen", "Hund."};
    std::mt19937 rng(3);
    Text t;
    t.reserve(kSize + 16);
    for (int k = 1; t.size() < kSize; ++k) {
        t += words[rng() % 8];
        t += k % 11 == 0 ? "\r\n" : " ";
    }
    t.resize(kSize);
    return t;
}

const Text& Input(int kind) {
    static const Text binary = [] {
        Text t = EncodeBinary(Text(kSize / 9 + 1, 'H'));
        t.resize(kSize);
        return t;
    }();
    static const Text words = Words();
    static const Text run(kSize, '7');
    return kind == 0 ? binary : kind == 1 ? words : run;
}

}  // namespace

// Arg 0: binary listing, 1: words and lines, 2: one long run. 29 columns is
// the width of an output pane.
static void BM_DisplayLineStarts(benchmark::State& st) {
    const Text& text = Input(static_cast<int>(st.range(0)));
    std::size_t lines = 0;
    for (auto _ : st) {
        auto starts = DisplayLineStarts(text, 29);
        lines = starts.size();
        benchmark::DoNotOptimize(starts.data());
    }
    st.counters["lines"] = static_cast<double>(lines);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * text.size()));
}
BENCHMARK(BM_DisplayLineStarts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

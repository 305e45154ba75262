// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the Morse and Braille encoders and of the decoders of written
// codes (teleprinter groups, spelling words, Morse, Braille dots) on 16 MiB of
// input, whole (Arg 0) and in 1 MiB pieces. Bytes processed are input bytes.
#include <benchmark/benchmark.h>

#include "bench_blocks.h"

#include <random>

#include "core/codes/braille.h"
#include "core/codes/morse.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/graphic/signal_tables.h"

using namespace lettrix;

namespace {

constexpr std::size_t kSize = 16u << 20;

// 16 MiB of text over the signs' characters.
const Text& SignText() {
    static const Text text = [] {
        const TextView alphabet = signal_codes::kSignalCharacters;
        std::mt19937 rng(16);
        Text t(kSize, ' ');
        for (char& c : t) c = alphabet[rng() % alphabet.size()];
        return t;
    }();
    return text;
}

// 16 MiB of an encoding of that text, cut at a token's end.
Text Encoded(Text (*encode)(TextView)) {
    Text t = encode(TextView(SignText()).substr(0, kSize / 2));
    while (t.size() < kSize) t += t.substr(0, kSize - t.size());
    t.resize(t.rfind(' ', kSize - 1) + 1);
    return t;
}

// Blocks end between tokens, as a streaming caller cuts them.
template <class F>
void Run(benchmark::State& state, const Text& input, F convert) {
    RunInBlocks(state, input, convert, true);
}

Text TeleprinterGroups(TextView t) { return EncodeTeleprinter(t, t.size(), TeleprinterCode::Ccitt2); }
Text SpellingWords(TextView t) { return SpellColumn(t, t.size(), true); }

void BM_EncodeMorse(benchmark::State& s) {
    Run(s, SignText(), [](TextView t) { return EncodeMorse(t); });
}
void BM_EncodeBrailleDots(benchmark::State& s) {
    Run(s, SignText(), [](TextView t) { return EncodeBrailleDots(t); });
}
void BM_EncodeBrailleUnicode(benchmark::State& s) {
    Run(s, SignText(), [](TextView t) { return EncodeBrailleUnicode(t); });
}
void BM_DecodeMorse(benchmark::State& s) {
    static const Text input = Encoded(&EncodeMorse);
    Run(s, input, [](TextView t) { return DecodeMorse(t); });
}
void BM_DecodeBraille(benchmark::State& s) {
    static const Text input = Encoded(&EncodeBrailleDots);
    Run(s, input, [](TextView t) { return DecodeBraille(t); });
}
void BM_DecodeTeleprinter(benchmark::State& s) {
    static const Text input = Encoded(&TeleprinterGroups);
    Run(s, input, [](TextView t) { return DecodeTeleprinter(t, TeleprinterCode::Ccitt2); });
}
void BM_DecodeSpelling(benchmark::State& s) {
    static const Text input = Encoded(&SpellingWords);
    Run(s, input, [](TextView t) { return DecodeSpelling(t); });
}

}  // namespace

BENCHMARK(BM_EncodeMorse)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBrailleDots)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBrailleUnicode)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMorse)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBraille)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTeleprinter)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpelling)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

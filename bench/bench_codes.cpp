// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the code converters on 16 MiB of text.
#include <benchmark/benchmark.h>

#include "bench_blocks.h"

#include <algorithm>
#include <random>

#include "core/codes/ascii_codes.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"

using namespace lettrix;

namespace {

constexpr std::size_t kSize = 16u << 20;

// A cleaned text: capitals, digits and spaces, as the encoders normally see it.
const Text& CleanedText() {
    static const Text text = [] {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
        std::mt19937 rng(16);
        Text t(kSize, ' ');
        for (char& c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
        return t;
    }();
    return text;
}

// Arbitrary bytes, as the listings may see them.
const Text& RandomBytes() {
    static const Text text = [] {
        std::mt19937 rng(256);
        Text t(kSize, '\0');
        for (char& c : t) c = static_cast<char>(rng());
        return t;
    }();
    return text;
}

// 16 MiB of an encoding, for the decoders.
Text Repeat(const Text& unit) {
    Text t;
    t.reserve(kSize + unit.size());
    while (t.size() < kSize) t += unit;
    t.resize(kSize);
    return t;
}

void BM_EncodePolybius5(benchmark::State& s) {
    RunInBlocks(s, CleanedText(), [](TextView t) { return EncodePolybius5(t, t.size()); });
}
void BM_EncodePolybius6(benchmark::State& s) {
    RunInBlocks(s, CleanedText(), [](TextView t) {
        Text acc;
        EncodePolybius6(t, t.size(), acc);
        return acc;
    });
}
void BM_SpellText(benchmark::State& s) {
    RunInBlocks(s, CleanedText(), [](TextView t) { return SpellText(t, t.size()); });
}
void BM_Ccitt2(benchmark::State& s) {
    RunInBlocks(s, CleanedText(), [](TextView t) { return EncodeTeleprinter(t, t.size(), TeleprinterCode::Ccitt2); });
}
void BM_Ccitt2Mirrored(benchmark::State& s) {
    RunInBlocks(s, CleanedText(),
                [](TextView t) { return EncodeTeleprinter(t, t.size(), TeleprinterCode::Ccitt2Mirrored); });
}
void BM_Ccitt1(benchmark::State& s) {
    RunInBlocks(s, CleanedText(), [](TextView t) { return EncodeTeleprinter(t, t.size(), TeleprinterCode::Ccitt1); });
}
void BM_AsciiListing(benchmark::State& s) {
    RunInBlocks(s, RandomBytes(), [](TextView t) { return AsciiListing(t, t.size()); });
}
void BM_EncodeBinary(benchmark::State& s) {
    RunInBlocks(s, RandomBytes(), [](TextView t) { return EncodeBinary(t); });
}
void BM_DecodePolybius5(benchmark::State& s) {
    static const Text input = Repeat(EncodePolybius5(CleanedText().substr(0, 4096), 4096));
    RunInBlocks(s, input, [](TextView t) { return DecodePolybius5(t); });
}
void BM_DecodePolybius6(benchmark::State& s) {
    static const Text input = [] {
        Text acc;
        EncodePolybius6(CleanedText().substr(0, 4096), 4096, acc);
        return Repeat(acc);
    }();
    RunInBlocks(s, input, [](TextView t) { return DecodePolybius6(t); });
}
void BM_DecodeBinary(benchmark::State& s) {
    static const Text input = Repeat(EncodeBinary(RandomBytes().substr(0, 4096)));
    RunInBlocks(s, input, [](TextView t) { return DecodeBinary(t); });
}
void BM_DecodeDecimal(benchmark::State& s) {
    static const Text input = Repeat(AsciiListing(RandomBytes().substr(0, 4096), 4096).first);
    RunInBlocks(s, input, [](TextView t) { return DecodeDecimal(t); });
}

// The floor under every converter: writing Arg() output bytes per input byte
// into a fresh text (allocation, first touch of its pages, one write), with no
// conversion at all. Reported per input byte like the converters.
void BM_FreshOutputFloor(benchmark::State& s) {
    const auto perByte = static_cast<std::size_t>(s.range(0));
    static const Text chunk(9 * 1024, '1');
    for (auto _ : s) {
        Text out;
        out.reserve(kSize * perByte);
        for (std::size_t written = 0; written < kSize * perByte; written += chunk.size())
            out.append(chunk.data(), std::min(chunk.size(), kSize * perByte - written));
        benchmark::DoNotOptimize(out);
    }
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * static_cast<std::int64_t>(kSize));
}

}  // namespace

BENCHMARK(BM_FreshOutputFloor)->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePolybius5)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePolybius6)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellText)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ccitt2)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ccitt2Mirrored)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ccitt1)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiListing)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBinary)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePolybius5)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePolybius6)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBinary)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDecimal)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

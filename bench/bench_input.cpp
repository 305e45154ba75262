// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of lettrix-cli's input conversion (UTF-8 to Windows-1252 with
// line breaks as CR LF) and of the whole-text steps behind clean and enigma,
// on 16 MiB of German UTF-8 text, in 256 KiB blocks as the tool reads it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/prep/cleaning.h"
#include "core/prep/enigma.h"
#include "core/utf8_input.h"

using namespace lettrix;

namespace {

// German prose-like UTF-8: words with umlauts and "ß", digits, punctuation,
// a line break every few words (as tools/make_cli_inputs.py writes it).
const std::string& GermanUtf8() {
    static const std::string text = [] {
        static const char* const words[] = {"Stra\xC3\x9F"
                                            "e",
                                            "K\xC3\xB6ln",
                                            "M\xC3\xBCller",
                                            "Gr\xC3\xB6\xC3\x9F"
                                            "e",
                                            "\xC3\xBC"
                                            "ber",
                                            "f\xC3\xBCr",
                                            "der",
                                            "die",
                                            "das",
                                            "und",
                                            "ist",
                                            "nicht",
                                            "am",
                                            "12.",
                                            "M\xC3\xA4rz",
                                            "1998,",
                                            "Uhr;",
                                            "Frage?",
                                            "Antwort!",
                                            "(Nenner)",
                                            "Ma\xC3\x9F-Stab",
                                            "3/4",
                                            "Zeitung",
                                            "Nachricht"};
        std::mt19937 rng(49);
        std::string t;
        while (t.size() < (16u << 20)) {
            const int n = 4 + static_cast<int>(rng() % 11);
            for (int i = 0; i < n; ++i) {
                t += words[rng() % std::size(words)];
                t += i + 1 < n ? ' ' : '\n';
            }
        }
        return t;
    }();
    return text;
}

const Text& GermanText() {
    static const Text text = DecodeUtf8Input(GermanUtf8());
    return text;
}

void BM_Utf8InputBlocks(benchmark::State& state) {
    const std::string& input = GermanUtf8();
    constexpr std::size_t kBlock = std::size_t{1} << 18;
    Text out;
    for (auto _ : state) {
        Utf8InputDecoder decoder;
        for (std::size_t at = 0; at < input.size(); at += kBlock) {
            out.clear();
            decoder.Feed(std::string_view(input).substr(at, kBlock), out);
        }
        decoder.Finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_CleanGerman(benchmark::State& state) {
    const Text& input = GermanText();
    for (auto _ : state) benchmark::DoNotOptimize(CleanInputText(input, static_cast<int>(state.range(0)), false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_EnigmaGermanBlocks(benchmark::State& state) {
    const Text& input = GermanText();
    constexpr std::size_t kBlock = std::size_t{1} << 18;
    Text out;
    for (auto _ : state) {
        EnigmaScanner scanner;
        for (std::size_t at = 0; at < input.size(); at += kBlock) {
            out.clear();
            scanner.Feed(TextView(input).substr(at, kBlock), out);
        }
        scanner.Finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

}  // namespace

BENCHMARK(BM_Utf8InputBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanGerman)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnigmaGermanBlocks)->Unit(benchmark::kMillisecond);

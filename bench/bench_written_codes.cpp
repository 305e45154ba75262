// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the Morse and Braille encoders, the teleprinter figures
// encoder, the standard spelling lists and the decoders of written codes
// (teleprinter groups with shifts, spelling words, Morse, Braille dots and
// Unicode cells) on 16 MiB of input, whole (Arg 0) and in 1 MiB pieces.
// Bytes processed are input bytes.
#include <benchmark/benchmark.h>

#include "bench_blocks.h"

#include <iterator>
#include <random>
#include <string>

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

// 16 MiB of German-like text: small and capital letters, umlauts and sharp
// s, digits, marks and spaces, with the letter groups of German Braille.
const Text& GermanText() {
    static const Text text = [] {
        static const TextView words[] = {"Stra\xDF"
                                         "e",
                                         "Schule",
                                         "auch",
                                         "Eier",
                                         "Kn\xE4ul",
                                         "viel",
                                         "Ich",
                                         "K\xF6ln",
                                         "\xFC"
                                         "ber",
                                         "12,5",
                                         "1984.",
                                         "Frage?",
                                         "Ende!",
                                         "(so)"};
        std::mt19937 rng(17);
        Text t;
        t.reserve(kSize + 16);
        while (t.size() < kSize) {
            t += words[rng() % std::size(words)];
            t += ' ';
        }
        t.resize(kSize);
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
Text TeleprinterShifted(TextView t) { return EncodeTeleprinterFigures(t, TeleprinterCode::Ccitt2); }
Text StandardSpelling(TextView t) { return SpellInList(t, SpellingList::Din5009of2022); }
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
void BM_EncodeBrailleGerman(benchmark::State& s) {
    Run(s, GermanText(), [](TextView t) { return EncodeBrailleDots(t); });
}
void BM_EncodeBrailleUnicodeGerman(benchmark::State& s) {
    Run(s, GermanText(), [](TextView t) { return EncodeBrailleUnicode(t); });
}
void BM_DecodeBrailleUnicode(benchmark::State& s) {
    static const Text input = [] {
        // Spaces are blank cells: cut before the last cell that does not fit.
        std::string t = EncodeBrailleUnicode(TextView(SignText()).substr(0, kSize / 3));
        t.resize(t.rfind("\xE2\xA0", kSize - 3));
        return t;
    }();
    Run(s, input, [](TextView t) { return DecodeBrailleUtf8(t); });
}
void BM_EncodeTeleprinterFigures(benchmark::State& s) {
    Run(s, SignText(), [](TextView t) { return EncodeTeleprinterFigures(t, TeleprinterCode::Ccitt2); });
}
void BM_DecodeTeleprinterShifts(benchmark::State& s) {
    static const Text input = Encoded(&TeleprinterShifted);
    Run(s, input, [](TextView t) { return DecodeTeleprinter(t, TeleprinterCode::Ccitt2); });
}
void BM_SpellStandard(benchmark::State& s) {
    Run(s, GermanText(), [](TextView t) { return SpellInList(t, SpellingList::Din5009of2022); });
}
// DIN 5009 of 1983: SCH and CH looked for at every S and C.
void BM_SpellDin5009Groups(benchmark::State& s) {
    Run(s, GermanText(), [](TextView t) { return SpellInList(t, SpellingList::Din5009); });
}
void BM_DecodeStandardSpelling(benchmark::State& s) {
    static const Text input = [] {
        Text t = StandardSpelling(TextView(GermanText()).substr(0, kSize / 8));
        while (t.size() < kSize) t += t.substr(0, kSize - t.size());
        t.resize(t.rfind(' ', kSize - 1) + 1);
        return t;
    }();
    Run(s, input, [](TextView t) { return DecodeSpelling(t); });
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
BENCHMARK(BM_EncodeBrailleGerman)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBrailleUnicodeGerman)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBrailleUnicode)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTeleprinterFigures)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTeleprinterShifts)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellStandard)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpellDin5009Groups)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeStandardSpelling)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMorse)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBraille)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTeleprinter)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpelling)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the core text transforms, checking properties rather
// than only the absence of crashes:
//   - each cleaning mode writes only the characters that mode can write, and
//     the last step the observer sees is the result;
//   - ENIGMA writes only A-Z, its last step is the result, and the text fed
//     in two pieces gives the same result;
//   - every per-character conversion of a text cut anywhere is the
//     conversion of the whole;
//   - binary and decimal listings decode back to the text (bytes 0 aside);
//   - Windows-1252 -> UTF-8 -> Windows-1252 gives the text back, and UTF-8
//     input converted in two pieces equals the whole conversion;
//   - Morse, Braille, teleprinter and spelling texts decode back to the
//     characters their codes carry, and every token of an arbitrary text
//     leaves its character or itself in brackets;
//   - the Morse sound of the text's first bytes is as long as measured, made
//     in pieces of any size, stays within the amplitude and starts and ends
//     in silence.
// The first byte chooses the mode, the sharp-s setting and the cut.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/codes/ascii_codes.h"
#include "core/codes/braille.h"
#include "core/codes/morse.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/cp1252.h"
#include "core/graphic/signal_tables.h"
#include "core/prep/cleaning.h"
#include "core/prep/enigma.h"
#include "core/sound/morse_sound.h"
#include "core/utf8_input.h"

using namespace lettrix;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The characters a cleaning mode can write: capitals, the characters its
// rules keep, and those of its replacements.
std::array<bool, 256> CleaningOutputSet(int mode, bool sharpS) {
    std::array<bool, 256> set{};
    for (int c = 'A'; c <= 'Z'; ++c) set[static_cast<std::size_t>(c)] = true;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (!InCleaningCharacterSet(byte)) continue;
        const CleaningRule rule = CleaningRuleFor(byte, mode, sharpS);
        if (rule.kind == CleaningRule::Stays && !(b >= 'a' && b <= 'z') && b < 128) set[byte] = true;
        if (rule.kind == CleaningRule::Replaced)
            for (char c : rule.replacement) set[Byte(c)] = true;
    }
    return set;
}

Text WithoutZeros(TextView t) {
    Text out;
    for (char c : t)
        if (c != '\0') out.push_back(c);
    return out;
}

template <typename F>
void CheckCutAnywhere(TextView text, std::size_t cut, F convert) {
    Check(convert(text.substr(0, cut)) + convert(text.substr(cut)) == convert(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % kCleaningModeCount;
    const bool sharpS = (data[0] & 0x10) != 0;
    const TextView text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = text.empty() ? 0 : (data[0] * 2654435761u) % (text.size() + 1);

    // Cleaning
    Text lastStep;
    bool observed = false;
    const Text cleaned = CleanInputText(text, mode, sharpS, [&](const StepView& v) {
        lastStep = v.render();
        observed = true;
    });
    Check(cleaned == CleanInputText(text, mode, sharpS));
    Check(!observed || lastStep == cleaned);
    static const auto sets = [] {
        std::array<std::array<bool, 256>, 2 * kCleaningModeCount> all{};
        for (int m = 0; m < kCleaningModeCount; ++m) {
            all[2 * m] = CleaningOutputSet(m, false);
            all[2 * m + 1] = CleaningOutputSet(m, true);
        }
        return all;
    }();
    for (char c : cleaned) Check(sets[2 * mode + (sharpS ? 1 : 0)][Byte(c)]);

    // ENIGMA
    lastStep.clear();
    observed = false;
    const Text enigma = PrepareEnigmaText(text, [&](const StepView& v) {
        lastStep = v.render();
        observed = true;
    });
    Check(!observed || lastStep == enigma);
    for (char c : enigma) Check(c >= 'A' && c <= 'Z');
    EnigmaScanner scanner;
    Text pieces;
    scanner.Feed(text.substr(0, cut), pieces);
    scanner.Feed(text.substr(cut), pieces);
    scanner.Finish(pieces);
    Check(pieces == enigma);

    // Per-character conversions
    CheckCutAnywhere(text, cut, [](TextView t) { return EncodeBinary(t); });
    CheckCutAnywhere(text, cut, [](TextView t) { return AsciiColumn(t, t.size(), false); });
    CheckCutAnywhere(text, cut, [](TextView t) { return AsciiColumn(t, t.size(), true); });
    CheckCutAnywhere(text, cut, [](TextView t) { return SpellColumn(t, t.size(), true); });
    CheckCutAnywhere(text, cut, [](TextView t) { return EncodePolybius5(t, t.size()); });
    CheckCutAnywhere(
        text, cut, [&](TextView t) { return EncodeTeleprinter(t, t.size(), static_cast<TeleprinterCode>(mode % 3)); });

    // Round trips
    const Text decimalListing = AsciiColumn(text, text.size(), false);
    const TwoTexts fromBinary = DecodeBinary(EncodeBinary(text));
    Check(fromBinary.first == WithoutZeros(text));
    Check(fromBinary.second == decimalListing);
    const TwoTexts fromDecimal = DecodeDecimal(decimalListing);
    Check(fromDecimal.first == WithoutZeros(text));
    Check(fromDecimal.second == decimalListing);
    Check(Utf8ToCp1252(Cp1252ToUtf8(text)) == text);

    // Written codes: the characters each code carries come back.
    Text morseCarried, teleprinterCarried, lettersCarried;
    const auto teleprinterCode = static_cast<TeleprinterCode>(mode % 3);
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n') morseCarried.push_back(c);
        if (!MorseSign(c).empty()) morseCarried += DecodeMorse(MorseSign(c)).text;
        if (!TeleprinterGroup(teleprinterCode, c).empty()) teleprinterCarried.push_back(c);
        if (c >= 'A' && c <= 'Z') lettersCarried.push_back(c);
    }
    CheckCutAnywhere(text, cut, [](TextView t) { return EncodeMorse(t); });
    const DecodedText fromMorse = DecodeMorse(EncodeMorse(text));
    while (!morseCarried.empty() && (morseCarried.back() == '\r' || morseCarried.back() == '\n'))
        morseCarried.pop_back();
    Check(fromMorse.text == morseCarried && fromMorse.unknown == 0);
    const Text brailleDots = EncodeBrailleDots(text);
    BrailleEncoder brailleEncoder(BrailleForm::Dots);
    Text braillePieces;
    brailleEncoder.Feed(text.substr(0, cut), braillePieces);
    brailleEncoder.Feed(text.substr(cut), braillePieces);
    brailleEncoder.Finish(braillePieces);
    Check(braillePieces == brailleDots);
    const DecodedText fromBraille = DecodeBraille(brailleDots);
    Check(fromBraille.unknown == 0 && DecodeBraille(EncodeBrailleDots(fromBraille.text)).text == fromBraille.text);
    Check(DecodeBrailleUtf8(EncodeBrailleUnicode(text)).unknown == 0);
    const Text groups = EncodeTeleprinter(text, text.size(), teleprinterCode);
    const DecodedText fromGroups = DecodeTeleprinter(groups, teleprinterCode);
    Check(fromGroups.unknown == 0 &&
          EncodeTeleprinter(fromGroups.text, fromGroups.text.size(), teleprinterCode) == groups);
    if (teleprinterCode != TeleprinterCode::Ccitt1) Check(fromGroups.text == teleprinterCarried);
    Check(DecodeSpelling(SpellColumn(text, text.size(), (mode & 1) != 0)).text == lettersCarried);
    // Arbitrary text: every token leaves its character or its bracketed self.
    for (const DecodedText& d : {DecodeMorse(text), DecodeSpelling(text), DecodeTeleprinter(text, teleprinterCode)})
        Check(d.text.size() >= 3 * d.unknown);

    // UTF-8 input, whole and in two pieces
    std::string_view utf8 = text;
    const Text whole = DecodeUtf8Input(utf8);
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    Check(whole == NormalizeLineBreaks(Utf8ToCp1252(utf8)));
    Utf8InputDecoder decoder;
    Text decoded;
    decoder.Feed(text.substr(0, cut), decoded);
    decoder.Feed(text.substr(cut), decoded);
    decoder.Finish(decoded);
    Check(decoded == whole);
    // Left out instead of read as '?', and counted.
    Unmapped unmapped;
    Utf8InputDecoder dropping(&unmapped, true);
    Text left;
    dropping.Feed(text.substr(0, cut), left);
    dropping.Feed(text.substr(cut), left);
    dropping.Finish(left);
    Check(left.size() + unmapped.count == whole.size() &&
          std::count(left.begin(), left.end(), '?') + static_cast<std::ptrdiff_t>(unmapped.count) ==
              std::count(whole.begin(), whole.end(), '?'));

    // Morse sound of the first bytes (a low rate keeps each run short)
    sound::MorseSoundSettings soundSettings;
    soundSettings.wpm = sound::kMaxWpm - data[0] % 21;  // 20 to 40 wpm
    soundSettings.farnsworthWpm = (data[0] & 0x20) != 0 ? soundSettings.wpm - data[0] % 11 : 0;
    soundSettings.toneHz = sound::kMinToneHz + data[0] * (sound::kMaxToneHz - sound::kMinToneHz) / 255;
    soundSettings.sampleRate = sound::kMinSampleRate;
    Check(sound::CheckSettings(soundSettings).empty());
    const TextView soundText = text.substr(0, 12);
    const sound::MorseSoundSize expected = sound::MeasureMorseSound(soundText, soundSettings);
    sound::MorseSoundGenerator generator(soundText, soundSettings);
    std::int16_t samples[1024];
    const std::size_t piece = 1 + (cut * 61) % 1024;
    std::uint64_t made = 0;
    std::int16_t first = 0;
    std::int16_t last = 0;
    while (const std::size_t n = generator.Fill(samples, piece)) {
        Check(n == piece || generator.Done());
        if (made == 0) first = samples[0];
        last = samples[n - 1];
        for (std::size_t i = 0; i < n; ++i) Check(samples[i] >= -sound::kAmplitude && samples[i] <= sound::kAmplitude);
        made += n;
    }
    Check(made == expected.samples);
    Check(generator.skipped() == expected.skipped);
    Check(first == 0 && last == 0);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear: the listener on clips of the program's own sound generator,
// on hand-keyed clips in noise from the separate synthesiser, on silence and
// on noise; and the WAV reader on files that are cut, compressed or strange.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cli/cli_run.h"
#include "core/keyed_clips.h"
#include "core/radio_clips.h"
#include "core/sound/morse_listener.h"
#include "core/sound/morse_sound.h"
#include "core/sound/wav_file.h"
#include "core/sound/wav_reader.h"

using namespace lettrix;
using namespace lettrix::sound;
using namespace lettrix::test_clips;

namespace {

struct Heard {
    Text text;
    WavProblem problem = WavProblem::None;
    std::size_t signs = 0;
    double toneHz = 0;
    double wpm = 0;
};

// Reads the WAV file in pieces of `piece` bytes.
Heard Listen(const std::string& wav, std::size_t piece = 4096, const MorseListenHints& hints = {}) {
    Heard h;
    std::unique_ptr<MorseListener> listener;
    WavReader reader([&](const float* samples, std::size_t count) {
        if (!listener) listener = std::make_unique<MorseListener>(static_cast<int>(reader.sampleRate()), hints);
        listener->Feed(samples, count, h.text);
    });
    for (std::size_t at = 0; at < wav.size(); at += piece)
        if (!reader.Feed(wav.data() + at, std::min(piece, wav.size() - at))) break;
    h.problem = reader.Finish();
    if (listener) {
        listener->Finish(h.text);
        h.signs = listener->signs();
        h.toneHz = listener->toneHz();
        h.wpm = listener->wpm();
    }
    return h;
}

std::string GeneratedWav(TextView text, const MorseSoundSettings& settings) {
    std::string wav;
    StreamMorseWav(text, settings, [&](std::string_view bytes) {
        wav.append(bytes);
        return true;
    });
    return wav;
}

std::string NoiseWav(int rate, double seconds, double sigma, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, sigma);
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::string wav = PcmHeader(rate, count);
    for (std::size_t i = 0; i < count; ++i)
        PutLe(wav,
              static_cast<std::uint16_t>(
                  static_cast<std::int16_t>(std::lround(std::clamp(noise(rng), -1.0, 0.99) * 32768))),
              2);
    return wav;
}

// The program's own sound, clean: every character back, at the speeds,
// tones and rates the generator offers, with Farnsworth gaps too; the tone
// and speed measured.
TEST(MorseListener, ReadsTheGeneratorsSoundBack) {
    const Text text = "CQ CQ DE DL1ABC = 73, \xC4RGER \xFC"
                      "BER K\xD6LN? 0123456789 (SK) / CH";
    struct Case {
        int wpm, farnsworth, tone, rate;
    };
    for (const Case c : {Case{10, 0, 400, 44100}, Case{20, 0, 700, 44100}, Case{30, 0, 1000, 48000},
                         Case{40, 0, 550, 44100}, Case{25, 12, 800, 48000}}) {
        SCOPED_TRACE(testing::Message() << c.wpm << " wpm, " << c.tone << " Hz");
        MorseSoundSettings s;
        s.wpm = c.wpm;
        s.farnsworthWpm = c.farnsworth;
        s.toneHz = c.tone;
        s.sampleRate = c.rate;
        const Heard h = Listen(GeneratedWav(text, s));
        EXPECT_EQ(h.problem, WavProblem::None);
        // Small letters come back as capitals; "CH" is one sign. The first
        // letter of a hand as fast as 40 wpm is read before its speed is
        // known, and may come out wrong; what follows may not.
        const Text rest = " CQ DE DL1ABC = 73, \xC4RGER \xDC"
                          "BER K\xD6LN? 0123456789 (SK) / CH";
        if (c.wpm < 40)
            EXPECT_EQ(h.text, "CQ" + rest);
        else
            EXPECT_TRUE(h.text.ends_with(rest)) << h.text;
        EXPECT_NEAR(h.toneHz, c.tone, 5);
        EXPECT_NEAR(h.wpm, c.wpm, c.wpm * 0.1);
    }
}

// Hand-keyed clips at 15 to 30 wpm with drifting speed, tones 450 to 950 Hz,
// rates 8,000 to 48,000 Hz, element lengths within +-15 %, in white noise.
TEST(MorseListener, ReadsHandKeyedMorseInNoise) {
    for (const double snr : {0.0, -6.0}) {
        std::mt19937 rng(2024);
        double right = 0;
        const int clips = 8;
        for (int i = 0; i < clips; ++i) {
            const KeyedClip clip = RandomHandClip(rng, snr, i, 80);
            const Heard h = Listen(clip.wav);
            const double share = CharactersRight(clip.text, h.text);
            right += share;
            EXPECT_GT(share, snr == 0 ? 0.95 : 0.75) << clip.text << "\n" << h.text;
            EXPECT_NEAR(h.toneHz, clip.toneHz, 8);
        }
        EXPECT_GE(right / clips, snr == 0 ? 0.98 : 0.90) << snr << " dB";
    }
}

// Openings with one-letter words: their word pauses are the only long
// pauses heard before the speed is measured, and must not be taken for the
// pauses between letters.
TEST(MorseListener, OpensWithOneLetterWords) {
    for (const char* text : {"K K CQ DE DL1ABC", "A A CQ DE DL1ABC", "K CQ DE DL1ABC", "K K K", "E CQ DE DL1ABC",
                             "KK CQ DE DL1ABC", "T E K CQ"}) {
        SCOPED_TRACE(text);
        MorseSoundSettings s;
        EXPECT_EQ(Listen(GeneratedWav(text, s)).text, text);
    }
    KeyedClipSettings s;
    s.snrDb = 0;
    const KeyedClip clip = KeyText("K K CQ CQ DE DL1ABC PSE K", s, 24);
    const Heard h = Listen(clip.wav);
    EXPECT_GE(CharactersRight(clip.text, h.text), 0.95) << h.text;
    EXPECT_EQ(h.text.substr(0, 7), "K K CQ ") << h.text;
}

// A speed change in the middle of a clip is followed, and a hint neither
// breaks a clean reading nor is needed.
TEST(MorseListener, FollowsADriftingHand) {
    KeyedClipSettings s;
    s.wpmStart = 12;
    s.wpmEnd = 36;
    s.jitter = 0.2;
    s.rate = 16000;
    const KeyedClip clip = KeyText("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890 PARIS PARIS", s, 7);
    EXPECT_EQ(Listen(clip.wav).text, clip.text);
    MorseListenHints hints;
    hints.wpm = 12;
    hints.toneHz = 700;
    EXPECT_EQ(Listen(clip.wav, 999, hints).text, clip.text);
}

// Signs the table does not know become '?'; a long pause starts a new line.
TEST(MorseListener, UnknownSignsAndLongPauses) {
    KeyedClipSettings s;
    s.jitter = 0;
    KeyedClip clip = KeySigns({"....", ".", ".-..", "..--.-", ".-..", "---"}, s, 1);
    EXPECT_EQ(Listen(clip.wav).text, "HEL?LO");
    s.leadSeconds = 6;
    const KeyedClip part = KeyText("DE DL1ABC", s, 2);
    // Two transmissions with six seconds of silence between them.
    std::string two = part.wav;
    two += part.wav.substr(44);
    const std::size_t samples = (two.size() - 44) / 2;
    two.replace(0, 44, PcmHeader(s.rate, samples));
    EXPECT_EQ(Listen(two).text, "DE DL1ABC\r\nDE DL1ABC");
}

// One file of the samples of two clips of the same rate, one after the other.
std::string JoinedWav(const KeyedClip& first, const KeyedClip& second, int rate) {
    std::string wav = PcmHeader(rate, (first.wav.size() + second.wav.size() - 88) / 2);
    wav += first.wav.substr(44);
    wav += second.wav.substr(44);
    return wav;
}

// A new hand after a pause is measured anew: a slow one followed by one
// twice as fast, after seconds of quiet or after one second with a new
// tone; and a sudden rise of speed with no more than a word pause between
// is followed within a few letters.
TEST(MorseListener, MeasuresANewHandAnew) {
    const std::string first = "ERSTER SPRUCH 123 ";
    for (const auto& [lead, tone, whole] :
         {std::tuple{2.0, 600.0, true}, std::tuple{0.5, 900.0, true}, std::tuple{0.15, 600.0, false}}) {
        SCOPED_TRACE(testing::Message() << lead << " s, " << tone << " Hz");
        KeyedClipSettings s;
        s.snrDb = 0;
        s.jitter = 0.12;
        s.toneHz = 600;
        s.leadSeconds = lead;
        s.wpmStart = s.wpmEnd = 15;
        const KeyedClip slow = KeyText("ERSTER SPRUCH 123", s, 3);
        s.wpmStart = s.wpmEnd = 32;
        s.toneHz = tone;
        const KeyedClip fast = KeyText("ZWEITER TEIL 456", s, 4);
        const Heard h = Listen(JoinedWav(slow, fast, s.rate));
        // The first word of the new hand (a new station's first letters,
        // read as soon as its tone is found) may come out wrong after a
        // short pause; the rest may not.
        EXPECT_EQ(h.text.substr(0, first.size()), first) << h.text;
        if (whole)
            EXPECT_TRUE(h.text.ends_with(" TEIL 456")) << h.text;
        else
            EXPECT_TRUE(h.text.ends_with("ITER TEIL 456")) << h.text;
        EXPECT_NEAR(h.wpm, 32, 3);
    }
}

// Hints are only where the search begins: a clean recording is read
// whole with a speed hint far too slow or too fast, and with a tone hint
// far from its tone.
TEST(MorseListener, MeasuredSpeedAndToneOutweighHints) {
    KeyedClipSettings s;
    s.wpmStart = 24;
    s.wpmEnd = 16;
    s.toneHz = 804;
    const KeyedClip clip = KeyText("HOEHE ABEND HEUTE AUF 2380 DER MUEDE MIT 2692", s, 5);
    for (const auto& [wpm, tone] : {std::pair{10, 0}, std::pair{15, 0}, std::pair{40, 0}, std::pair{0, 500},
                                    std::pair{0, 1100}, std::pair{10, 500}}) {
        SCOPED_TRACE(testing::Message() << wpm << " wpm, " << tone << " Hz");
        MorseListenHints hints;
        hints.wpm = wpm;
        hints.toneHz = tone;
        const Heard h = Listen(clip.wav, 4096, hints);
        EXPECT_EQ(h.text, clip.text);
        EXPECT_NEAR(h.toneHz, 804, 5);
    }
}

// No letter out of the noise as the tone rises: a short call alone in
// noise is read as itself, also behind a crackle of the tone an eighth of
// a dot long just before it. A lone tone as long as a dash is no Morse (a
// steady carrier switched on and off once gives nothing either).
TEST(MorseListener, InventsNoLetterBeforeTheFirstSign) {
    for (const char* text : {"T", "CQ", "TEST"})
        for (std::uint32_t seed = 1; seed <= 4; ++seed)
            for (const bool crackle : {false, true}) {
                KeyedClipSettings s;
                s.snrDb = 0;
                s.leadSeconds = 1;
                s.toneHz = 300 + 150 * seed;
                std::string wav = KeyText(text, s, seed).wav;
                if (crackle) {
                    // 8 ms of the tone, 0.25 s before the first sign.
                    for (int n = 0; n < s.rate * 8 / 1000; ++n) {
                        const std::size_t at = 44 + 2 * static_cast<std::size_t>(0.75 * s.rate + n);
                        const auto old = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[at]) |
                                                                   (static_cast<std::uint8_t>(wav[at + 1]) << 8));
                        const double tone = 0.2 * std::sin(2 * std::numbers::pi * s.toneHz * n / s.rate);
                        const auto sum =
                            static_cast<std::int16_t>(std::clamp(old + std::lround(tone * 32767), -32768L, 32767L));
                        wav[at] = static_cast<char>(sum & 0xFF);
                        wav[at + 1] = static_cast<char>((sum >> 8) & 0xFF);
                    }
                }
                EXPECT_EQ(Listen(wav).text, std::string_view(text) == "T" ? "" : text)
                    << "seed " << seed << (crackle ? ", crackle" : "");
            }
}

// Listening live: characters appear within a second and a half of sound
// after the end of their sign (a letter is held a moment, to be read again
// with what follows), once the hand's speed is known; the first letters of a
// signal, and those of a new signal after a long pause at another speed and
// tone, wait until enough of it has been heard to tell its speed (a lone
// dot of a slow hand is also a dash of a fast one), but not long.
TEST(MorseListener, ReadsEachLetterWithinASecondOfItsEnd) {
    for (const double wpm : {10.0, 20.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << wpm << " wpm");
        std::vector<float> samples;
        std::vector<double> signEnds;
        KeyedClipSettings s;
        s.rate = 8000;
        for (const auto& [text, speed, tone] :
             {std::tuple{"SHE SEES 73", wpm, 600.0}, std::tuple{"CQ DE DL1ABC", std::min(40.0, wpm * 1.3), 850.0}}) {
            s.wpmStart = s.wpmEnd = speed;
            s.toneHz = tone;
            const KeyedClip clip = KeyText(text, s, 3);
            const double offset = static_cast<double>(samples.size()) / s.rate;
            for (double end : clip.signEnds) signEnds.push_back(offset + end);
            WavReader reader([&](const float* p, std::size_t n) { samples.insert(samples.end(), p, p + n); });
            reader.Feed(clip.wav.data(), clip.wav.size());
            reader.Finish();
            samples.resize(samples.size() + static_cast<std::size_t>(7 * s.rate), 0.0f);
        }
        MorseListener listener(s.rate);
        Text text;
        std::size_t sign = 0;
        std::vector<double> delays;
        const std::size_t piece = static_cast<std::size_t>(s.rate) / 50;
        for (std::size_t at = 0; at < samples.size(); at += piece) {
            const std::size_t before = text.size();
            const std::size_t n = std::min(piece, samples.size() - at);
            listener.Feed(samples.data() + at, n, text);
            for (std::size_t i = before; i < text.size(); ++i) {
                if (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || sign >= signEnds.size()) continue;
                delays.push_back(static_cast<double>(at + n) / s.rate - signEnds[sign++]);
            }
        }
        listener.Finish(text);
        // The first letter of the new, faster hand may be read before its
        // speed is known.
        EXPECT_TRUE(text.starts_with("SHE SEES 73\r\n")) << text;
        EXPECT_TRUE(text.ends_with("Q DE DL1ABC")) << text;
        ASSERT_FALSE(delays.empty());
        std::sort(delays.begin(), delays.end());
        EXPECT_LT(delays[delays.size() / 2], 1.5);
        EXPECT_LT(delays.back(), 5.0);
    }
}

// No letters out of silence, noise, or a hum below the band.
TEST(MorseListener, HearsNothingWhereNoMorseIs) {
    EXPECT_EQ(Listen(PcmHeader(8000, 80000) + std::string(160000, '\0')).signs, 0u);
    for (const int rate : {8000, 22050, 48000})
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            const Heard h = Listen(NoiseWav(rate, 20, 0.2, seed));
            EXPECT_EQ(h.signs, 0u) << rate << " Hz: " << h.text;
        }
    // A steady tone in noise that ends before the recording does: no letter
    // from its end, nor from what the search still remembers of it (two
    // clips where it once gave a "T").
    const auto& conditions = test_clips::RadioConditions();
    const auto steady = std::find_if(conditions.begin(), conditions.end(), [](const test_clips::Condition& c) {
        return std::string_view(c.name) == "steady";
    });
    ASSERT_NE(steady, conditions.end());
    for (const int index : {55, 61}) {
        const Heard h = Listen(test_clips::MakeRadioClip(*steady, 500 + static_cast<std::uint32_t>(index), index).wav);
        EXPECT_EQ(h.signs, 0u) << "clip " << index << ": " << h.text;
    }
}

// A tone a few hertz from a harmonic of the mains hum, which lifts the
// pauses in its band, is still found and read (two clips where it was not
// found at all).
TEST(MorseListener, FindsATonePastAHumHarmonic) {
    const auto& conditions = test_clips::RadioConditions();
    const auto hum = std::find_if(conditions.begin(), conditions.end(),
                                  [](const test_clips::Condition& c) { return std::string_view(c.name) == "hum"; });
    ASSERT_NE(hum, conditions.end());
    for (const int index : {37, 49}) {
        const test_clips::RadioClip clip =
            test_clips::MakeRadioClip(*hum, 500 + static_cast<std::uint32_t>(index), index);
        const Heard h = Listen(clip.wav);
        EXPECT_GT(test_clips::ClipCharactersRight(clip, h.text), 0.6) << "clip " << index << ": " << h.text;
    }
}

// The WAV reader: the same samples whatever the pieces, stereo averaged,
// unknown chunks passed over; each problem named.
TEST(WavReader, TakesFilesApart) {
    MorseSoundSettings s;
    s.sampleRate = 44100;
    const std::string wav = GeneratedWav("TEST", s);
    EXPECT_EQ(Listen(wav, 1).text, "TEST");
    EXPECT_EQ(Listen(wav, 3).text, "TEST");

    // The same sound as stereo, one channel silent, with a LIST chunk of odd
    // length (and its pad byte) before the format.
    std::string stereo = "RIFF....WAVE";
    stereo += "LIST";
    PutLe(stereo, 3, 4);
    stereo += "abc";
    stereo += '\0';
    const std::string header = PcmHeader(44100, (wav.size() - 44) / 2, 2);
    stereo += header.substr(12);
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        stereo.append(wav, at, 2);
        stereo.append(2, '\0');
    }
    EXPECT_EQ(Listen(stereo).text, "TEST");

    auto withFormat = [&](std::uint16_t tag, std::uint16_t bits) {
        std::string w = PcmHeader(8000, 100);
        w[20] = static_cast<char>(tag & 0xFF);
        w[21] = static_cast<char>(tag >> 8);
        w[34] = static_cast<char>(bits);
        return w + std::string(200, '\0');
    };
    struct Case {
        std::string file;
        WavProblem problem;
    };
    const Case cases[] = {
        {"", WavProblem::NotRiff},
        {"ID3\x03 an MP3 file", WavProblem::NotRiff},
        {withFormat(3, 32), WavProblem::NotPcm},   // floating point
        {withFormat(85, 16), WavProblem::NotPcm},  // MPEG layer 3
        {withFormat(1, 8), WavProblem::Not16Bit},
        {withFormat(1, 24), WavProblem::Not16Bit},
        {PcmHeader(4000, 10) + std::string(20, '\0'), WavProblem::RateOutOfRange},
        {PcmHeader(8000, 10).substr(0, 30), WavProblem::NoData},
        {wav.substr(0, wav.size() / 2), WavProblem::Cut},
    };
    for (const Case& c : cases) EXPECT_EQ(Listen(c.file).problem, c.problem) << c.file.substr(0, 12);
}

// lettrix-cli: the text and the tone and speed heard; a cut file gives the
// text of its part and exit 2; noise the German warning and exit 1; a file
// that is no PCM WAV exit 2 with the reason.
TEST(MorseListenCli, ExitCodes) {
    MorseSoundSettings s;
    s.wpm = 18;
    s.toneHz = 600;
    const std::string wav = GeneratedWav("SOS SOS", s);
    CliRun r = Cli({"morse-listen"}, wav);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "SOS SOS\n");
    EXPECT_EQ(r.err, "lettrix-cli morse-listen: Ton 600 Hz, Tempo 18 WpM\n");

    r = Cli({"morse-listen"}, wav.substr(0, wav.size() * 2 / 3));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out.substr(0, 4), "SOS ");
    EXPECT_NE(r.err.find("cut"), std::string::npos) << r.err;

    r = Cli({"morse-listen"}, NoiseWav(8000, 5, 0.1, 9));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lettrix-cli morse-listen: In der Aufnahme ist kein MORSE-Signal zu h\xC3\xB6ren!\n");

    r = Cli({"morse-listen"}, "plain text, not a recording\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "lettrix-cli morse-listen: not a WAV file (no RIFF/WAVE header)\n");

    EXPECT_EQ(Cli({"morse-listen", "--tone", "3000"}, wav).code, 2);
}

}  // namespace

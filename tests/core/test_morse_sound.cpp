// SPDX-License-Identifier: GPL-3.0-or-later
// The Morse sound generator, checked from the samples alone: the keying
// pattern recovered from the tone's envelope, the lengths, and the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "core/graphic/signal_tables.h"
#include "core/sound/morse_sound.h"
#include "core/sound/wav.h"
#include "core/test_support.h"

using namespace lettrix;
using namespace lettrix::sound;

namespace {

// The whole sound, made in pieces of `piece` samples.
std::vector<std::int16_t> Sound(TextView text, const MorseSoundSettings& s, std::size_t piece = 4096,
                                std::size_t* skipped = nullptr) {
    MorseSoundGenerator g(text, s);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> buffer(piece);
    while (std::size_t n = g.Fill(buffer.data(), piece)) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    EXPECT_TRUE(g.Done());
    EXPECT_EQ(g.Fill(buffer.data(), piece), 0u);
    if (skipped) *skipped = g.skipped();
    return out;
}

struct Stretch {
    bool on;
    std::size_t length;
};

// On and off stretches of the tone: a sample belongs to the tone where its
// envelope is above half the amplitude. Within one period the sine itself
// passes through zero, so dips shorter than a period do not end a tone.
std::vector<Stretch> Keying(const std::vector<std::int16_t>& samples, int toneHz, int sampleRate) {
    const std::size_t period = static_cast<std::size_t>(sampleRate / toneHz) + 1;
    std::vector<Stretch> runs;
    std::size_t i = 0;
    auto loud = [&](std::size_t k) { return std::abs(samples[k]) >= kAmplitude / 2; };
    while (i < samples.size()) {
        if (loud(i)) {
            std::size_t end = i + 1;
            for (std::size_t k = i + 1; k < samples.size() && k <= end + period; ++k)
                if (loud(k)) end = k + 1;
            runs.push_back({true, end - i});
            i = end;
        } else {
            std::size_t end = i;
            while (end < samples.size() && !loud(end)) ++end;
            runs.push_back({false, end - i});
            i = end;
        }
    }
    return runs;
}

// The keying written in units, "=" for tone and "." for silence, as ITU draws
// it. Each stretch must come within a ramp and a period of whole units.
std::string UnitPattern(const std::vector<Stretch>& runs, const MorseTiming& t, int toneHz, int sampleRate) {
    const double tolerance = static_cast<double>(t.ramp) + static_cast<double>(sampleRate) / toneHz + 1;
    std::string pattern;
    for (const Stretch& r : runs) {
        const double units = static_cast<double>(r.length) / t.unit;
        const long whole = std::lround(units);
        EXPECT_LE(std::abs(static_cast<double>(r.length) - static_cast<double>(whole * t.unit)), tolerance)
            << "a stretch of " << r.length << " samples is no whole number of units (" << t.unit << ")";
        pattern.append(static_cast<std::size_t>(whole), r.on ? '=' : '.');
    }
    return pattern;
}

constexpr const char* kParis = "=.===.===.=...=.===...=.===.=...=.=...=.=.=.......";

struct SoundCase {
    int wpm;
    int toneHz;
    int sampleRate;
};
const SoundCase kCases[] = {{5, 700, 44100},   {13, 400, 44100}, {20, 700, 44100},
                            {20, 1000, 48000}, {33, 600, 48000}, {40, 1000, 44100}};

}  // namespace

TEST(MorseSound, ParisKeysTheItuPatternInExactlyFiftyUnitsPerWordAtEverySpeed) {
    ASSERT_EQ(std::string(kParis).size(), 50u);
    for (const SoundCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.wpm << " wpm, " << c.toneHz << " Hz, " << c.sampleRate << " Hz");
        const MorseSoundSettings s{c.wpm, 0, c.toneHz, c.sampleRate};
        const MorseTiming t = TimingFor(s);
        EXPECT_NEAR(static_cast<double>(t.unit), 1.2 / c.wpm * c.sampleRate, 0.5);
        const auto paris = Sound("PARIS", s);
        EXPECT_EQ(paris.size(), 50 * t.unit);
        EXPECT_EQ(UnitPattern(Keying(paris, c.toneHz, c.sampleRate), t, c.toneHz, c.sampleRate), kParis);
        const auto twice = Sound("PARIS PARIS", s);
        EXPECT_EQ(twice.size(), 100 * t.unit);
        EXPECT_EQ(UnitPattern(Keying(twice, c.toneHz, c.sampleRate), t, c.toneHz, c.sampleRate),
                  std::string(kParis) + kParis);
        EXPECT_EQ(MeasureMorseSound("PARIS PARIS", s).samples, twice.size());
    }
}

// Every sign of the picture table, heard back from the tones' lengths.
TEST(MorseSound, EverySignSoundsAsTheTableOfThePicturesWritesIt) {
    const MorseSoundSettings s{};
    const MorseTiming t = TimingFor(s);
    for (char c : signal_codes::kSignalCharacters) {
        if (c == ' ') continue;
        std::string heard;
        for (const Stretch& r : Keying(Sound(TextView(&c, 1), s), s.toneHz, s.sampleRate))
            if (r.on) heard += r.length < 2 * t.unit ? '.' : '-';
        EXPECT_EQ(heard, signal_codes::MorseCode(c)) << c;
    }
}

TEST(MorseSound, ToneEdgesRiseAndFallNoFasterThanTheRamp) {
    for (const SoundCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.wpm << " wpm, " << c.toneHz << " Hz, " << c.sampleRate << " Hz");
        const MorseSoundSettings s{c.wpm, 0, c.toneHz, c.sampleRate};
        const MorseTiming t = TimingFor(s);
        ASSERT_GE(t.ramp, static_cast<std::size_t>(0.004 * c.sampleRate));
        const auto samples = Sound("PARIS 0;", s);
        // A full-amplitude sine moves at most A * 2 pi f / rate per sample; the
        // ramp adds at most A * pi / (2 * ramp). A hard edge jumps by up to A.
        const double bound =
            kAmplitude * (2 * std::numbers::pi * c.toneHz / c.sampleRate + std::numbers::pi / (2.0 * t.ramp)) + 2;
        double largest = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            largest = std::max(largest, std::abs(double(samples[i]) - double(samples[i - 1])));
        EXPECT_LE(largest, bound);
        // Next to every silence the tone is still (or already) nearly silent.
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            const bool silenceBefore = samples[i - 1] == 0 && (i < 2 || samples[i - 2] == 0);
            const bool silenceAfter = samples[i + 1] == 0 && (i + 2 >= samples.size() || samples[i + 2] == 0);
            if ((silenceBefore || silenceAfter) && std::abs(samples[i]) > kAmplitude / 100) {
                ADD_FAILURE() << "sample " << i << " is " << samples[i] << " beside silence";
                break;
            }
        }
    }
}

TEST(MorseSound, FarnsworthStretchesOnlyTheGapsBetweenLettersAndWords) {
    const MorseSoundSettings plain{20, 0, 700, 44100};
    const MorseSoundSettings slow{20, 10, 700, 44100};
    const MorseTiming t = TimingFor(slow);
    const auto fast = Keying(Sound("PARIS", plain), 700, 44100);
    const auto stretched = Keying(Sound("PARIS", slow), 700, 44100);
    ASSERT_EQ(fast.size(), stretched.size());
    // A word at 10 wpm lasts 6 s; the gap unit rounds to a sample 19 times.
    EXPECT_NEAR(static_cast<double>(MeasureMorseSound("PARIS", slow).samples), 6.0 * 44100, 19);
    // Tones and gaps inside letters stay; the gaps between letters and after
    // the word grow by exactly the stretch of their 3 or 7 units.
    const std::size_t unit = TimingFor(plain).unit;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        std::size_t grown = 0;
        if (!fast[i].on && fast[i].length > 5 * unit)
            grown = t.wordGap - 7 * unit;
        else if (!fast[i].on && fast[i].length > 2 * unit)
            grown = t.letterGap - 3 * unit;
        EXPECT_EQ(stretched[i].length, fast[i].length + grown) << i;
    }
    EXPECT_GT(t.letterGap, 3 * unit);
    EXPECT_EQ(MeasureMorseSound("PARIS", MorseSoundSettings{20, 20, 700, 44100}).samples, 50 * TimingFor(plain).unit);
}

TEST(MorseSound, SpacingSmallLettersAndCharactersWithoutCode) {
    const MorseSoundSettings s{};
    struct Case {
        TextView text;
        TextView soundsLike;
        std::size_t skipped;
    } cases[] = {
        {"paris", "PARIS", 0},
        {"PA\xC4RIS", "PA\xC4RIS", 0},   // Ä has its German sign .-.-
        {"PA\x80RIS", "PARIS", 1},       // the euro sign has no code
        {" \t PARIS \r\n", "PARIS", 0},  // no silence before the first word, one gap after the last
        {"E  \r\nE", "E E", 0},
        {"E # E", "E E", 1},  // a word of characters without code leaves no gap
        {"#\xE4?~", "\xC4?", 2},
        {"", "", 0},
        {"   ", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        std::size_t skipped = 99;
        EXPECT_EQ(Sound(c.text, s, 4096, &skipped), Sound(c.soundsLike, s));
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(MeasureMorseSound(c.text, s).skipped, c.skipped);
        EXPECT_EQ(MeasureMorseSound(c.text, s).samples, Sound(c.soundsLike, s).size());
    }
    // "E E": dot, word gap, dot, word gap.
    EXPECT_EQ(Sound("E E", s).size(), 16 * TimingFor(s).unit);
}

TEST(MorseSound, PiecesOfAnySizeJoinToTheSameSound) {
    const MorseSoundSettings s{25, 7, 900, 48000};
    const TextView text = "CQ CQ DE DL1ABC / 73, (GUT)";
    const auto whole = Sound(text, s, 1 << 22);
    ASSERT_EQ(whole.size(), MeasureMorseSound(text, s).samples);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, TimingFor(s).unit})
        EXPECT_EQ(Sound(text, s, piece), whole) << piece;
}

// What a reader keeps of an input: its sound, its length and the skipped
// characters are those of the whole input, fed in pieces of any size, and
// it grows with the sound alone.
TEST(MorseSound, GatheredTextSoundsAsTheWholeInput) {
    std::mt19937 rng(30);
    const TextView alphabet = "EeT 0.?#\x80\xC4\t\r\n\f~ \0";
    for (const MorseSoundSettings& s :
         {MorseSoundSettings{}, MorseSoundSettings{25, 7, 900, 48000}, MorseSoundSettings{40, 0, 700, 8000}}) {
        for (std::size_t length : {0, 1, 2, 5, 40, 300}) {
            const Text input = test_support::RandomText(rng, TextView(alphabet.data(), alphabet.size() + 1), length);
            SCOPED_TRACE(testing::Message() << length << " " << s.sampleRate);
            MorseSoundText gathered(s);
            std::uint64_t before = 0;
            for (std::size_t at = 0; at < input.size();) {
                const std::size_t n = std::min<std::size_t>(input.size() - at, 1 + rng() % 7);
                gathered.Feed(TextView(input).substr(at, n));
                at += n;
                // The length so far is that of the input so far, and never shrinks.
                EXPECT_EQ(gathered.samples(), MeasureMorseSound(TextView(input).substr(0, at), s).samples);
                EXPECT_GE(gathered.samples(), before);
                before = gathered.samples();
            }
            const MorseSoundSize whole = MeasureMorseSound(input, s);
            EXPECT_EQ(gathered.samples(), whole.samples);
            EXPECT_EQ(gathered.skipped(), whole.skipped);
            EXPECT_EQ(Sound(gathered.text(), s), Sound(input, s));
        }
    }
    // Silence and characters without a code keep nothing, however many.
    MorseSoundText silent(MorseSoundSettings{});
    for (int i = 0; i < 1000; ++i) silent.Feed(std::string_view("\0 \r\n#", 5));
    EXPECT_EQ(silent.text(), "");
    EXPECT_EQ(silent.samples(), 0u);
    EXPECT_EQ(silent.skipped(), 2000u);
}

TEST(MorseSound, SettingsOutOfRangeAreNamed) {
    EXPECT_EQ(CheckSettings(MorseSoundSettings{}), "");
    EXPECT_EQ(CheckSettings(MorseSoundSettings{5, 5, 400, 8000}), "");
    EXPECT_EQ(CheckSettings(MorseSoundSettings{40, 0, 1000, 48000}), "");
    for (const MorseSoundSettings& bad : {MorseSoundSettings{4, 0, 700, 44100}, MorseSoundSettings{41, 0, 700, 44100},
                                          MorseSoundSettings{20, 21, 700, 44100}, MorseSoundSettings{20, 4, 700, 44100},
                                          MorseSoundSettings{20, 0, 399, 44100}, MorseSoundSettings{20, 0, 1001, 44100},
                                          MorseSoundSettings{20, 0, 700, 0}})
        EXPECT_NE(CheckSettings(bad), "") << bad.wpm << " " << bad.farnsworthWpm << " " << bad.toneHz;
}

TEST(WavHeader, DescribesSixteenBitMonoPcmOfTheGivenLength) {
    const auto h = WavHeader(44100, 1000);
    ASSERT_TRUE(h);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>((*h)[at + i]);
        return v;
    };
    auto u16 = [&](std::size_t at) { return u32(at) & 0xFFFF; };
    const std::string bytes(h->begin(), h->end());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 2000u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u);  // PCM
    EXPECT_EQ(u16(22), 1u);  // mono
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 88200u);
    EXPECT_EQ(u16(32), 2u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 2000u);
    EXPECT_TRUE(WavHeader(48000, kMaxWavSamples));
    EXPECT_FALSE(WavHeader(48000, kMaxWavSamples + 1));

    const std::int16_t samples[] = {0, 1, -1, 32767, -32768, 0x1234};
    char out[12];
    SamplesToWavBytes(samples, 6, out);
    EXPECT_EQ(std::string(out, 12), std::string("\x00\x00\x01\x00\xFF\xFF\xFF\x7F\x00\x80\x34\x12", 12));
}

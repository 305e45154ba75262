// SPDX-License-Identifier: GPL-3.0-or-later
// Morse as sound: a text becomes 16-bit mono PCM samples of a keyed tone.
//
// Timing after ITU-R M.1677-1, in units: dot 1, dash 3, gap inside a letter
// 1, between letters 3, between words 7. The speed is in words per minute of
// the word "PARIS" (50 units with the word gap after it), so a unit lasts
// 1.2 / wpm seconds. With Farnsworth spacing the letters keep that speed and
// only the gaps between letters and words are stretched, so that the text as a
// whole comes at the lower effective speed (the ARRL formula: the 19 gap units
// of "PARIS " take what the 31 units of its letters leave of 60 / effective
// seconds).
//
// Each tone rises and falls with a raised-cosine ramp of a few milliseconds
// inside its own duration, so that keying does not click; every dot and every
// dash starts at the same phase and sounds the same.
//
// The code of a character is the program's Morse table (MorseSign: ITU-R
// M.1677-1 and the German signs); small letters sound as their capitals.
// Spaces, tabs and line breaks separate words; any other character without a
// code is skipped and counted. Each word is followed by a word gap, the last
// one too, so "PARIS" lasts exactly 50 units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace lettrix::sound {

inline constexpr int kMinWpm = 5;
inline constexpr int kMaxWpm = 40;
inline constexpr int kDefaultWpm = 20;
inline constexpr int kMinToneHz = 400;
inline constexpr int kMaxToneHz = 1000;
inline constexpr int kDefaultToneHz = 700;
inline constexpr int kDefaultSampleRate = 44100;
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 192000;
// Peak amplitude of the tone: half of full scale.
inline constexpr std::int16_t kAmplitude = 16384;
inline constexpr double kRampSeconds = 0.005;

// The warning when no character of a text has a code (Windows-1252).
inline constexpr TextView kNothingToSound = "Der Text enth\xE4lt kein Zeichen, das einen MORSE-Code hat!";

struct MorseSoundSettings {
    int wpm = kDefaultWpm;
    // Effective speed for Farnsworth spacing; 0 (or wpm itself) for none.
    int farnsworthWpm = 0;
    int toneHz = kDefaultToneHz;
    int sampleRate = kDefaultSampleRate;
};

// Checks the settings: an English message naming what is out of range, or
// empty when they can be used.
Text CheckSettings(const MorseSoundSettings& settings);

// Durations in samples.
struct MorseTiming {
    std::size_t unit = 0;       // dot, and the gap inside a letter
    std::size_t dash = 0;       // 3 units
    std::size_t letterGap = 0;  // 3 units, or 3 stretched units (Farnsworth)
    std::size_t wordGap = 0;    // 7 units, or 7 stretched units (Farnsworth)
    std::size_t ramp = 0;       // rise and fall of each tone
};
// The durations for valid settings (see CheckSettings).
MorseTiming TimingFor(const MorseSoundSettings& settings);

// How long a text sounds, found without making the sound.
struct MorseSoundSize {
    std::uint64_t samples = 0;
    std::size_t skipped = 0;  // characters without a Morse code
};
MorseSoundSize MeasureMorseSound(TextView text, const MorseSoundSettings& settings);

// The text of a sound gathered from an input of any length, piece by piece:
// only what sounds is kept, the characters with a code and one space for
// each run of word breaks between two of them; every other character is
// counted as skipped. The kept text sounds exactly as the whole input does,
// and it grows only with the sound: the text of the longest WAV file
// (kMaxWavSamples) is a few megabytes at most, so a reader can stop as soon
// as samples() passes that, whatever follows.
class MorseSoundText {
public:
    // `settings` must be valid (CheckSettings).
    explicit MorseSoundText(const MorseSoundSettings& settings);
    void Feed(TextView piece);
    const Text& text() const { return text_; }
    // The length of the sound of the input so far, as MeasureMorseSound
    // gives it for that input whole.
    std::uint64_t samples() const { return text_.empty() ? 0 : samples_ + wordGap_; }
    // Characters without a Morse code so far (word breaks are not counted).
    std::size_t skipped() const { return skipped_; }

private:
    std::array<std::uint64_t, 256> signSamples_{};  // a sign's tones and inner gaps; 0: no code
    std::uint64_t letterGap_ = 0;
    std::uint64_t wordGap_ = 0;
    Text text_;
    std::uint64_t samples_ = 0;  // without the word gap that ends the last word
    std::size_t skipped_ = 0;
    bool wordBreakDue_ = false;  // a word break after the last sign kept
};

// Makes the sound of a text piece by piece into the caller's buffers. It
// views `text`, which must outlive it, and holds one dot and one dash of
// samples: its memory depends on the settings, not on the text.
class MorseSoundGenerator {
public:
    // `settings` must be valid (CheckSettings).
    MorseSoundGenerator(TextView text, const MorseSoundSettings& settings);

    // Writes up to `count` samples to `out`; fewer only at the end of the
    // sound, 0 once it is over.
    std::size_t Fill(std::int16_t* out, std::size_t count);
    bool Done() const { return done_; }
    // Characters without a Morse code passed so far.
    std::size_t skipped() const { return sequencer_.skipped; }
    const MorseTiming& timing() const { return timing_; }

private:
    enum class Kind : std::uint8_t { Silence, Dot, Dash };
    enum class Gap : std::uint8_t { None, Letter, Word };
    struct Segment {
        Kind kind = Kind::Silence;
        std::size_t length = 0;
    };
    friend MorseSoundSize MeasureMorseSound(TextView, const MorseSoundSettings&);
    // The sequencing alone, shared by the generator and the measurement.
    struct Sequencer {
        explicit Sequencer(TextView t) : text(t) {}
        TextView text;
        std::size_t pos = 0;
        TextView code;  // the rest of the letter being sounded
        bool elementGapDue = false;
        Gap pendingGap = Gap::None;
        std::size_t skipped = 0;
        bool Next(const MorseTiming& timing, Segment& segment);
    };

    MorseTiming timing_;
    std::vector<std::int16_t> dot_;
    std::vector<std::int16_t> dash_;
    Sequencer sequencer_;
    Segment segment_;
    std::size_t segmentDone_ = 0;
    bool done_ = false;
};

// The whole sound of a short text at once, as samples from -1 to 1 (the form
// a sound input gives them in). `settings` must be valid (CheckSettings).
std::vector<float> MorseSoundSamples(TextView text, const MorseSoundSettings& settings);

}  // namespace lettrix::sound

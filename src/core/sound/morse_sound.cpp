// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/morse_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "core/codes/morse.h"

namespace lettrix::sound {
namespace {

// Turns text into samples of a keyed tone, and works out the length of that sound without making
// it. One sequencer walks the text and yields silences, dots and dashes; measuring adds up their
// lengths, while the generator copies ready-made tones into the caller's buffer. The piecewise
// text gatherer reaches the same count from a table of sign lengths. They all take their durations
// from TimingFor, which keeps the counts equal; it divides by the speeds, so settings must pass
// CheckSettings first.
std::size_t Samples(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// One tone of `length` samples: a sine starting at phase 0, shaped by a
// raised-cosine rise over the first `ramp` samples and the mirrored fall over
// the last ones.
std::vector<std::int16_t> Tone(std::size_t length, std::size_t ramp, int toneHz, int sampleRate) {
    std::vector<std::int16_t> samples(length);
    const double step = 2.0 * std::numbers::pi * toneHz / sampleRate;
    for (std::size_t n = 0; n < length; ++n) {
        // The distance to the nearer end lets one formula shape both rise and fall. A ramp of 0
        // never reaches the division.
        const std::size_t fromEdge = std::min(n, length - 1 - n);
        double envelope = 1.0;
        if (fromEdge < ramp) envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEdge) / ramp);
        samples[n] = static_cast<std::int16_t>(std::lround(kAmplitude * envelope * std::sin(step * n)));
    }
    return samples;
}

}  // namespace

// Reports only the first setting out of range. The speed comes before the Farnsworth speed because
// it is the upper bound of the latter.
Text CheckSettings(const MorseSoundSettings& s) {
    auto range = [](const char* what, int value, int min, int max) {
        return what + (" must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                       std::to_string(value));
    };
    if (s.wpm < kMinWpm || s.wpm > kMaxWpm) return range("the speed (words per minute)", s.wpm, kMinWpm, kMaxWpm);
    if (s.farnsworthWpm != 0 && (s.farnsworthWpm < kMinWpm || s.farnsworthWpm > s.wpm))
        return range("the Farnsworth speed", s.farnsworthWpm, kMinWpm, s.wpm);
    if (s.toneHz < kMinToneHz || s.toneHz > kMaxToneHz) return range("the tone (Hz)", s.toneHz, kMinToneHz, kMaxToneHz);
    if (s.sampleRate < kMinSampleRate || s.sampleRate > kMaxSampleRate)
        return range("the sample rate (Hz)", s.sampleRate, kMinSampleRate, kMaxSampleRate);
    return {};
}

MorseTiming TimingFor(const MorseSoundSettings& s) {
    MorseTiming t;
    const double unitSeconds = 1.2 / s.wpm;
    t.unit = Samples(unitSeconds, s.sampleRate);
    // Multiplying the rounded unit, not rounding 3 units anew, keeps the ratios exact in samples.
    t.dash = 3 * t.unit;
    // The gaps of "PARIS " take 19 units; Farnsworth gives them what the 31
    // units of the letters leave of a word's time at the effective speed.
    std::size_t gapUnit = t.unit;
    // At 20 wpm, 10 effective and 44,100 Hz, a word has 6 s and its letters take 1.86 s; the other
    // 4.14 s over 19 units give 9,609 samples a gap unit, against 2,646 unstretched.
    if (s.farnsworthWpm != 0 && s.farnsworthWpm < s.wpm)
        gapUnit = Samples((60.0 / s.farnsworthWpm - 31 * unitSeconds) / 19, s.sampleRate);
    t.letterGap = 3 * gapUnit;
    t.wordGap = 7 * gapUnit;
    // At most half a dot, so that rise and fall cannot overlap.
    t.ramp = std::min(Samples(kRampSeconds, s.sampleRate), t.unit / 2);
    return t;
}

// Gives one segment a call, and false with `segment` untouched once the text is used up. What is
// owed next is kept between calls in `code`, `elementGapDue` and `pendingGap`.
bool MorseSoundGenerator::Sequencer::Next(const MorseTiming& timing, Segment& segment) {
    if (code.empty()) {
        while (pos < text.size()) {
            const char c = text[pos++];
            if (IsWordBreak(c)) {
                // Only a gap already owed after a letter grows to a word gap, so leading breaks
                // make no silence and a run of breaks makes one gap.
                if (pendingGap != Gap::None) pendingGap = Gap::Word;
                continue;
            }
            const TextView found = MorseSign(c);
            // The pending gap stays as it was, so a skipped character between two letters adds no
            // time.
            if (found.empty()) {
                ++skipped;
                continue;
            }
            code = found;
            elementGapDue = false;
            // The gap goes out first; `code` is already set, so the next call starts with the
            // letter's first element.
            if (pendingGap != Gap::None) {
                segment = {Kind::Silence, pendingGap == Gap::Word ? timing.wordGap : timing.letterGap};
                pendingGap = Gap::None;
                return true;
            }
            break;
        }
        if (code.empty()) {
            // The end of the text closes the last word.
            if (pendingGap == Gap::None) return false;
            pendingGap = Gap::None;
            segment = {Kind::Silence, timing.wordGap};
            return true;
        }
    }
    if (elementGapDue) {
        elementGapDue = false;
        segment = {Kind::Silence, timing.unit};
        return true;
    }
    const bool dash = code.front() == '-';
    code.remove_prefix(1);
    // For ".-" the calls give dot, gap, dash; after the dash no inner gap is due, but a letter gap
    // is.
    elementGapDue = !code.empty();
    if (code.empty()) pendingGap = Gap::Letter;
    segment = {dash ? Kind::Dash : Kind::Dot, dash ? timing.dash : timing.unit};
    return true;
}

MorseSoundSize MeasureMorseSound(TextView text, const MorseSoundSettings& settings) {
    const MorseTiming timing = TimingFor(settings);
    MorseSoundGenerator::Sequencer sequencer(text);
    MorseSoundGenerator::Segment segment;
    MorseSoundSize size;
    while (sequencer.Next(timing, segment)) size.samples += segment.length;
    size.skipped = sequencer.skipped;
    return size;
}

MorseSoundText::MorseSoundText(const MorseSoundSettings& settings) {
    const MorseTiming timing = TimingFor(settings);
    letterGap_ = timing.letterGap;
    wordGap_ = timing.wordGap;
    for (std::size_t b = 0; b < signSamples_.size(); ++b) {
        const char c = static_cast<char>(b);
        // Breaks are tested before the table, as in the sequencer, and keep the 0 that marks a
        // character without a sign.
        if (IsWordBreak(c)) continue;
        const TextView sign = MorseSign(c);
        if (sign.empty()) continue;
        std::uint64_t samples = (sign.size() - 1) * timing.unit;  // the gaps inside the sign
        for (const char element : sign) samples += element == '-' ? timing.dash : timing.unit;
        signSamples_[b] = samples;
    }
}

void MorseSoundText::Feed(TextView piece) {
    for (const char c : piece) {
        // A plain char may be signed, and codes above 127 would then give a negative index.
        const std::uint64_t sign = signSamples_[static_cast<unsigned char>(c)];
        if (sign == 0) {
            if (IsWordBreak(c))
                wordBreakDue_ = !text_.empty();
            else
                ++skipped_;
            continue;
        }
        // The gap is charged when the next sign arrives, since only then is its kind known. "E E"
        // counts 1 + 7 + 1 units here, and samples() adds the closing 7.
        if (!text_.empty()) {
            samples_ += wordBreakDue_ ? wordGap_ : letterGap_;
            if (wordBreakDue_) text_.push_back(' ');
        }
        wordBreakDue_ = false;
        text_.push_back(c);
        samples_ += sign;
    }
}

// The tones are built from `timing_`, which must therefore stay declared before them.
MorseSoundGenerator::MorseSoundGenerator(TextView text, const MorseSoundSettings& settings)
    : timing_(TimingFor(settings)),
      dot_(Tone(timing_.unit, timing_.ramp, settings.toneHz, settings.sampleRate)),
      dash_(Tone(timing_.dash, timing_.ramp, settings.toneHz, settings.sampleRate)),
      sequencer_(text) {}

// A segment may span several calls; `segmentDone_` keeps the place in it. If the buffer fills
// exactly at the last sample, Done() turns true only with the next call, which returns 0.
std::size_t MorseSoundGenerator::Fill(std::int16_t* out, std::size_t count) {
    std::size_t written = 0;
    while (written < count && !done_) {
        // Also true at the start, when both are 0, so the first call fetches the first segment.
        if (segmentDone_ == segment_.length) {
            if (!sequencer_.Next(timing_, segment_)) {
                done_ = true;
                break;
            }
            segmentDone_ = 0;
        }
        const std::size_t n = std::min(count - written, segment_.length - segmentDone_);
        if (segment_.kind == Kind::Silence)
            std::memset(out + written, 0, n * sizeof(std::int16_t));
        else
            std::memcpy(out + written, (segment_.kind == Kind::Dot ? dot_ : dash_).data() + segmentDone_,
                        n * sizeof(std::int16_t));
        written += n;
        segmentDone_ += n;
    }
    return written;
}

// The tone's peak of 16,384 becomes 0.5.
std::vector<float> MorseSoundSamples(TextView text, const MorseSoundSettings& settings) {
    MorseSoundGenerator generator(text, settings);
    std::vector<std::int16_t> buffer(4096);
    std::vector<float> samples;
    while (const std::size_t n = generator.Fill(buffer.data(), buffer.size()))
        for (std::size_t i = 0; i < n; ++i) samples.push_back(static_cast<float>(buffer[i]) / 32768.0f);
    return samples;
}

}  // namespace lettrix::sound

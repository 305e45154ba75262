// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/practice/koch.h"

#include <algorithm>
#include <cstdint>

#include "core/codes/morse.h"

namespace lettrix::practice {
namespace {

// Builds random Morse lessons and scores what the learner typed. CheckLessonSettings screens the
// settings; the functions after it use them without checking again, except that LessonCharacters
// clamps the lesson. LessonText gets its durations through SoundOf and strings together groups
// from GroupGenerator until the time is used up. ScoreAnswer folds both texts with LearnerCase,
// aligns them and returns tallies in the form the generator takes for its weights, so that weak
// characters can come up more often.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

Text OutOfRange(TextView what, int value, int min, int max) {
    Text t(what);
    t += " muss zwischen ";
    t += DecimalText(static_cast<std::uint64_t>(min));
    t += " und ";
    t += DecimalText(static_cast<std::uint64_t>(max));
    t += " liegen, nicht bei ";
    if (value < 0) {
        t += '-';
        // Widened before negating, since the smallest int has no positive counterpart in 32 bits.
        // The bounds above are cast directly and so must not be negative.
        t += DecimalText(static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)));
    } else {
        t += DecimalText(static_cast<std::uint64_t>(value));
    }
    t += '.';
    return t;
}

TextView LessonCharacters(int lesson) {
    lesson = std::clamp(lesson, kFirstLesson, kLastLesson);
    // Lesson n is the first n + 1 characters: lesson 2 gives "KMR".
    return kKochOrder.substr(0, static_cast<std::size_t>(lesson) + 1);
}

char LearnerCase(char c) {
    // The three umlauts are mapped here by their Windows-1252 bytes; all else is left to UpCase.
    switch (Byte(c)) {
        case 0xE4: return '\xC4';
        case 0xF6: return '\xD6';
        case 0xFC: return '\xDC';
        default: return UpCase(c);
    }
}

int LessonOf(char c) {
    const std::size_t at = kKochOrder.find(LearnerCase(c));
    if (at == TextView::npos) return 0;
    // Positions 0 and 1 both belong to lesson 1; from there on the position is the lesson, so R at
    // 2 gives 2.
    return at < 2 ? 1 : static_cast<int>(at);
}

std::uint64_t Random::Next() {
    // The unsigned sum wraps round by design. These constants and shifts fix the sequence:
    // changing one gives every seed another lesson.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

GroupGenerator::GroupGenerator(int lesson, std::uint64_t seed, const Tallies* tallies)
    : characters_(LessonCharacters(lesson)), random_(seed) {
    weights_.reserve(characters_.size());
    for (const char c : characters_) {
        double weight = 1.0;
        if (tallies != nullptr) {
            const Tally& t = (*tallies)[Byte(c)];
            // With 3 hits and 4 misses the weight is 1 + 16 / 8 = 3. The + 1 avoids dividing by
            // zero for a character not yet heard.
            weight += 4.0 * t.misses / (static_cast<double>(t.hits) + t.misses + 1.0);
        }
        weights_.push_back(weight);
    }
    // Must come before the running sums below. Lesson 1 is left out because both its characters
    // are new.
    if (characters_.size() > 2) weights_.back() *= 2.0;
    double sum = 0;
    for (const double w : weights_) cumulative_.push_back(sum += w);
}

char GroupGenerator::Draw() {
    const double x = random_.Uniform() * cumulative_.back();
    // The first running sum above x picks the character: weights 1, 1, 2 give sums 1, 2, 4, so x =
    // 1.0 picks the second and x = 2.5 the third. The min keeps the index in range should rounding
    // bring x up to the total.
    const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), x) - cumulative_.begin();
    return characters_[std::min(static_cast<std::size_t>(at), characters_.size() - 1)];
}

Text GroupGenerator::Group() {
    Text group;
    for (std::size_t i = 0; i < kGroupSize; ++i) group += Draw();
    return group;
}

Text CheckLessonSettings(const LessonSettings& s) {
    if (s.lesson < kFirstLesson || s.lesson > kLastLesson)
        return OutOfRange("Die Lektion", s.lesson, kFirstLesson, kLastLesson);
    if (s.minutes < kMinMinutes || s.minutes > kMaxMinutes)
        return OutOfRange("Die Dauer (Minuten)", s.minutes, kMinMinutes, kMaxMinutes);
    if (s.wpm < kMinWpm || s.wpm > kMaxWpm) return OutOfRange("Das Tempo (WpM)", s.wpm, kMinWpm, kMaxWpm);
    // Comes after the wpm check because wpm is the upper bound here; 0 passes as "same as the
    // character speed".
    if (s.effectiveWpm != 0 && (s.effectiveWpm < kMinEffectiveWpm || s.effectiveWpm > s.wpm))
        return OutOfRange("Das effektive Tempo (WpM)", s.effectiveWpm, kMinEffectiveWpm, s.wpm);
    if (s.toneHz < sound::kMinToneHz || s.toneHz > sound::kMaxToneHz)
        return OutOfRange("Die Tonh\xF6he (Hz)", s.toneHz, sound::kMinToneHz, sound::kMaxToneHz);
    return {};
}

sound::MorseSoundSettings SoundOf(const LessonSettings& s, int sampleRate) {
    sound::MorseSoundSettings m;
    m.wpm = s.wpm;
    // An effective speed equal to the character speed also becomes 0, as there is nothing to
    // stretch.
    m.farnsworthWpm = s.effectiveWpm != 0 && s.effectiveWpm < s.wpm ? s.effectiveWpm : 0;
    m.toneHz = s.toneHz;
    m.sampleRate = sampleRate;
    return m;
}

Text LessonText(const LessonSettings& settings, const Tallies* tallies) {
    // The length of each group's sound, as the generator makes it: the
    // signs, a letter gap between two of them and a word gap after it.
    const sound::MorseSoundSettings soundSettings = SoundOf(settings);
    const sound::MorseTiming timing = sound::TimingFor(soundSettings);
    std::array<std::uint64_t, 256> signSamples{};
    for (const char c : LessonCharacters(settings.lesson)) {
        const TextView sign = MorseSign(c);
        // A sign of n elements has n - 1 gaps of one unit, so K (-.-) lasts two gaps, two dashes
        // and a dot. The sign must not be empty, since the subtraction is unsigned.
        std::uint64_t samples = (sign.size() - 1) * timing.unit;
        for (const char element : sign) samples += element == '-' ? timing.dash : timing.unit;
        signSamples[Byte(c)] = samples;
    }
    const std::uint64_t limit = static_cast<std::uint64_t>(settings.minutes) * 60 * soundSettings.sampleRate;
    GroupGenerator generator(settings.lesson, settings.seed, tallies);
    Text text;
    std::uint64_t samples = 0;
    for (;;) {
        const Text group = generator.Group();
        std::uint64_t length = (kGroupSize - 1) * timing.letterGap + timing.wordGap;
        for (const char c : group) length += signSamples[Byte(c)];
        // The group that would pass the limit is dropped whole. The first is taken even if it is
        // too long, so the text is never empty.
        if (!text.empty() && samples + length > limit) break;
        if (!text.empty()) text += ' ';
        text += group;
        samples += length;
    }
    return text;
}

std::size_t TypedCharacters(TextView typed) {
    return static_cast<std::size_t>(std::count_if(typed.begin(), typed.end(), [](char c) { return !IsSpace(c); }));
}

Score ScoreAnswer(TextView sentText, TextView typedText) {
    Score score;
    // Both texts as characters with one space between groups: the spaces
    // the learner types tell which group was meant, so that a group with a
    // character left out and the next with one too many are scored as that,
    // not as a wrong character, and an answer stopped early is set against
    // the first groups, not spread over the lesson.
    Text sent;
    std::size_t sentCharacters = 0;
    std::vector<std::size_t> sentGroupEnds;  // of each group's last character, counted without the spaces
    for (std::size_t i = 0; i < sentText.size(); ++i) {
        if (IsSpace(sentText[i])) continue;
        // A run of white space becomes one space, and leading or trailing white space none. A
        // non-empty `sent` implies i > 0, so the look back stays inside the text.
        if (!sent.empty() && IsSpace(sentText[i - 1])) sent += ' ';
        sent += LearnerCase(sentText[i]);
        ++sentCharacters;
        // "KMR SU" records 2 and 4.
        if (i + 1 == sentText.size() || IsSpace(sentText[i + 1])) sentGroupEnds.push_back(sentCharacters - 1);
    }
    // Bounds the step table below: 5 characters sent allow 26 typed ones into the alignment.
    const std::size_t typedLimit = 2 * sentCharacters + 16;
    Text typed;
    std::size_t typedCharacters = 0;
    Text rest;  // what is typed beyond the limit: extra, not aligned
    for (std::size_t i = 0; i < typedText.size(); ++i) {
        const char c = typedText[i];
        if (IsSpace(c)) continue;
        if (typedCharacters >= typedLimit) {
            rest += LearnerCase(c);
            continue;
        }
        if (!typed.empty() && i > 0 && IsSpace(typedText[i - 1])) typed += ' ';
        typed += LearnerCase(c);
        ++typedCharacters;
    }

    // The alignment of least cost (in halves: a character wrong, missing or
    // typed too many costs 2, a space missing or too many 1, a space for a
    // character never), its steps kept for the way back. Where two ways
    // cost the same, the way back takes a sent character as missing first:
    // what was left out lies at the end, what was typed is set early.
    enum Step : std::uint8_t { Diagonal, Up, Left };  // Up: a sent character missing; Left: an extra one typed
    // Far above the cost of any real path, yet small enough that adding a step to it does not
    // overflow 32 bits.
    constexpr std::uint32_t kNever = 1u << 30;
    auto skip = [](char c) -> std::uint32_t { return c == ' ' ? 1 : 2; };
    const std::size_t n = sent.size();
    const std::size_t m = typed.size();
    // One flat table, cell (i, j) at i * (m + 1) + j, for the first i sent and j typed characters.
    // Costs need just two rows, but the way back needs every step.
    std::vector<std::uint8_t> steps((n + 1) * (m + 1));
    std::vector<std::uint32_t> previous(m + 1);
    std::vector<std::uint32_t> current(m + 1);
    previous[0] = 0;
    steps[0] = Left;
    for (std::size_t j = 1; j <= m; ++j) {
        previous[j] = previous[j - 1] + skip(typed[j - 1]);
        steps[j] = Left;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const char sc = sent[i - 1];
        current[0] = previous[0] + skip(sc);
        steps[i * (m + 1)] = Up;
        for (std::size_t j = 1; j <= m; ++j) {
            const char tc = typed[j - 1];
            const std::uint32_t change = sc == tc ? 0 : (sc == ' ' || tc == ' ') ? kNever : 2;
            const std::uint32_t diagonal = previous[j - 1] + change;
            const std::uint32_t up = previous[j] + skip(sc);
            const std::uint32_t left = current[j - 1] + skip(tc);
            // Up stands unless another step is strictly cheaper, which settles ties. For "KK"
            // answered with "K", both ways cost 2 in the last cell; Up wins, so the second K is
            // missing and the first is right.
            std::uint32_t best = up;
            std::uint8_t step = Up;
            if (diagonal < best) {
                best = diagonal;
                step = Diagonal;
            }
            if (left < best) {
                best = left;
                step = Left;
            }
            current[j] = best;
            steps[i * (m + 1) + j] = step;
        }
        // Row i becomes the previous one; the old row is overwritten completely in the next round,
        // so it needs no clearing.
        std::swap(previous, current);
    }

    // Back from the end, then turned round; the spaces leave no column.
    std::vector<Column> columns;
    columns.reserve(n + m);
    std::size_t i = n;
    std::size_t j = m;
    while (i > 0 || j > 0) {
        const std::uint8_t step = steps[i * (m + 1) + j];
        if (step == Diagonal) {
            const char s = sent[--i];
            const char t = typed[--j];
            // A space on one side alone never gets here, because kNever keeps such a pair from
            // being chosen; testing `s` covers both.
            if (s != ' ') columns.push_back({s, t, s == t ? Mark::Right : Mark::Wrong});
        } else if (step == Up) {
            const char s = sent[--i];
            if (s != ' ') columns.push_back({s, '\0', Mark::Missing});
        } else {
            const char t = typed[--j];
            if (t != ' ') columns.push_back({'\0', t, Mark::Extra});
        }
    }
    std::reverse(columns.begin(), columns.end());
    // Added after the reversal so that the surplus stays at the end, in the order typed.
    for (const char c : rest) columns.push_back({'\0', c, Mark::Extra});

    std::size_t sentIndex = 0;
    std::size_t nextEnd = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        switch (c.mark) {
            case Mark::Right: ++score.right; break;
            case Mark::Wrong: ++score.wrong; break;
            case Mark::Missing: ++score.missing; break;
            case Mark::Extra: ++score.extra; break;
        }
        // An extra character is charged to no tally and does not advance sentIndex, which counts
        // sent characters just as sentGroupEnds does.
        if (c.sent == '\0') continue;
        // Filed under the character sent: an R heard as K is a miss for R and leaves K untouched.
        Tally& tally = score.tallies[Byte(c.sent)];
        if (c.mark == Mark::Right)
            ++tally.hits;
        else
            ++tally.misses;
        if (nextEnd < sentGroupEnds.size() && sentGroupEnds[nextEnd] == sentIndex) {
            // Stores the column, not the sent index: "KM RS" answered "KXM RS" has ends 1 and 3
            // but columns 2 and 4, as the extra X takes a column.
            score.groupEnds.push_back(k);
            ++nextEnd;
        }
        ++sentIndex;
    }
    score.columns = std::move(columns);
    score.sent = sentCharacters;
    // Extras lower the result: 45 right of 50 sent is 90, but with 2 extras 4500 / 52 gives 86. An
    // empty lesson with an empty answer gives 0.
    const std::size_t judged = sentCharacters + score.extra;
    score.percent = judged == 0 ? 0 : static_cast<int>(score.right * 100 / judged);

    for (std::size_t b = 0; b < score.tallies.size(); ++b)
        if (score.tallies[b].misses > 0) score.missedMost.push_back({static_cast<char>(b), score.tallies[b].misses});
    // Uses the position because LessonOf gives K and M the same number. Characters outside the
    // order rank from 1000 up by byte, so no two tie and the sorted result is always the same.
    auto order = [](char c) { return LessonOf(c) == 0 ? 1000 + Byte(c) : static_cast<int>(kKochOrder.find(c)); };
    std::sort(score.missedMost.begin(), score.missedMost.end(),
              [&](const MissedCharacter& a, const MissedCharacter& b) {
                  if (a.misses != b.misses) return a.misses > b.misses;
                  return order(a.character) < order(b.character);
              });
    // Cut only after sorting, so the five kept are the most missed.
    if (score.missedMost.size() > 5) score.missedMost.resize(5);
    return score;
}

}  // namespace lettrix::practice

// SPDX-License-Identifier: GPL-3.0-or-later
// Learning Morse by ear after Koch: every character at full speed from the
// start, two characters in the first lesson and one more in each lesson
// after it. A lesson is practised as random groups of five characters; what
// the learner typed is aligned with what was sent and scored; 90 % or more
// opens the next lesson.
//
// The window, lettrix-cli koch and the tests share this, with no Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/sound/morse_sound.h"
#include "core/text.h"

namespace lettrix::practice {

// The order the characters are learned in (Windows-1252): the order most
// Koch courses for radio amateurs use (forty characters: letters, digits
// and the marks . , / ? mixed, similar sounds apart), then the mark = and
// the German umlauts.
// (An array of its own, seen as a view: a view of a bare literal in an
// inline variable is read past its end under clang's AddressSanitizer when
// several files use it.)
inline constexpr char kKochOrderCharacters[] = "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X=\xC4\xD6\xDC";
inline constexpr TextView kKochOrder(kKochOrderCharacters, sizeof kKochOrderCharacters - 1);

inline constexpr int kFirstLesson = 1;
// Lesson 1 has two characters, each further one adds one.
inline constexpr int kLastLesson = static_cast<int>(kKochOrder.size()) - 1;
// The share of characters right that opens the next lesson.
inline constexpr int kPassPercent = 90;
inline constexpr std::size_t kGroupSize = 5;

// A lesson's session: speeds, tone and length.
inline constexpr int kMinWpm = 12;
inline constexpr int kMaxWpm = sound::kMaxWpm;
inline constexpr int kDefaultWpm = sound::kDefaultWpm;
inline constexpr int kMinEffectiveWpm = sound::kMinWpm;
inline constexpr int kMinMinutes = 1;
inline constexpr int kMaxMinutes = 5;
inline constexpr int kDefaultMinutes = 1;

// The characters of a lesson (1 to kLastLesson), in the order learned; the
// last one is the lesson's new character.
TextView LessonCharacters(int lesson);
// The lesson a character is first heard in, 0 for one outside the order
// (small letters count as their capitals).
int LessonOf(char c);
// The character as the learner means it: a-z as A-Z, ä ö ü as Ä Ö Ü.
char LearnerCase(char c);

// Hits and misses of one character over all sessions.
struct Tally {
    std::uint32_t hits = 0;
    std::uint32_t misses = 0;
};
using Tallies = std::array<Tally, 256>;

// A small random generator with the same numbers on every machine and
// compiler (splitmix64), so that a seed always gives the same lesson.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // A number from 0 up to, not including, 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Draws the characters of a lesson's groups. Each character's weight is 1,
// raised by its share of misses so far: 1 + 4 * misses / (hits + misses + 1)
// (up to five times as often for a character that is always missed). From
// lesson 2 on, the lesson's new character weighs twice its share, so that
// it is heard enough to be learned. `tallies` may be null (every character
// weighs the same but the new one).
class GroupGenerator {
public:
    GroupGenerator(int lesson, std::uint64_t seed, const Tallies* tallies = nullptr);
    // The next group of kGroupSize characters.
    Text Group();
    // The weight of each character of the lesson, in LessonCharacters order.
    const std::vector<double>& weights() const { return weights_; }

private:
    char Draw();

    TextView characters_;
    std::vector<double> weights_;
    std::vector<double> cumulative_;
    Random random_;
};

// The settings of a lesson's recording.
struct LessonSettings {
    int lesson = kFirstLesson;
    int minutes = kDefaultMinutes;
    int wpm = kDefaultWpm;
    int effectiveWpm = 0;  // 0: the character speed
    int toneHz = sound::kDefaultToneHz;
    std::uint64_t seed = 0;
};

// A German message naming the first setting out of range (Windows-1252), or
// empty when all can be used.
Text CheckLessonSettings(const LessonSettings& settings);
// "WHAT muss zwischen MIN und MAX liegen, nicht bei VALUE." (Windows-1252).
Text OutOfRange(TextView what, int value, int min, int max);

// The Morse sound settings of a lesson (Farnsworth when the effective speed
// is below the character speed).
sound::MorseSoundSettings SoundOf(const LessonSettings& settings, int sampleRate = sound::kDefaultSampleRate);

// The text of a session: groups separated by one space, as many as sound
// within the minutes (at least one). Linear in its length.
Text LessonText(const LessonSettings& settings, const Tallies* tallies = nullptr);

// ---- Scoring

enum class Mark : std::uint8_t {
    Right,    // typed as sent
    Wrong,    // another character typed in its place
    Missing,  // sent, nothing typed for it
    Extra,    // typed, nothing sent there
};

// One column of the alignment: the sent and the typed character ('\0' where
// there is none).
struct Column {
    char sent = '\0';
    char typed = '\0';
    Mark mark = Mark::Right;
};

struct MissedCharacter {
    char character = '\0';
    std::uint32_t misses = 0;
};

struct Score {
    // Sent and typed aligned, spaces and line breaks left out.
    std::vector<Column> columns;
    // The columns after which a word (group) of the sent text ends, rising.
    std::vector<std::size_t> groupEnds;
    std::size_t sent = 0;  // characters sent
    std::size_t right = 0;
    std::size_t wrong = 0;
    std::size_t missing = 0;
    std::size_t extra = 0;
    // Right out of the characters sent and typed in excess:
    // right * 100 / (sent + extra), rounded down.
    int percent = 0;
    // Hits and misses of each sent character in this session.
    Tallies tallies{};
    // The characters missed, most misses first (ties in Koch order); at most
    // five.
    std::vector<MissedCharacter> missedMost;

    bool passed() const { return percent >= kPassPercent; }
};

// The characters of a typed answer the scoring judges: all but spaces,
// tabs and line breaks.
std::size_t TypedCharacters(TextView typed);

// Aligns `typed` with `sent` by the least number of changes (edit distance:
// a wrong character, a missing one and an extra one cost one each), so that
// one slip costs one character and those after it are judged in their
// places. Spaces and line breaks of both are left out; small letters count
// as their capitals. On ties a wrong character is preferred to a missing and
// an extra one. The table of the alignment grows with both lengths; the
// typed text is judged only up to twice the sent length and a few
// characters more, the rest counts as extra, so a lesson's scoring stays
// small (a 5-minute lesson at 40 wpm has about 1,000 characters).
Score ScoreAnswer(TextView sent, TextView typed);

}  // namespace lettrix::practice

// SPDX-License-Identifier: GPL-3.0-or-later
// The Koch trainer's core: the lesson order, the random groups, the scoring
// of a typed answer and the progress file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/codes/morse.h"
#include "core/practice/koch.h"
#include "core/practice/koch_progress.h"
#include "core/practice/practice_file.h"
#include "core/sound/morse_sound.h"

using namespace lettrix;
using namespace lettrix::practice;

namespace {

// The checks follow a practice round from end to end: a lesson number picks a prefix of one fixed
// character sequence, groups are drawn from that prefix, a typed answer is aligned with the sent
// text into a Score, and the score goes into a KochProgress that is saved as text and loaded
// again. Tallies of hits and misses per character link the steps: scoring yields them, progress
// sums them, and the group generator takes them as weights. Sequence, messages and counts are
// compared exactly, so a change to the course or to a German message shows up here. Tests that
// touch the disk each work in a folder of their own name.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened gives an empty string here, not an error.
    s << f.rdbuf();
    return s.str();
}

// Binary mode keeps the carriage returns and NUL bytes of the damaged samples as they are. Each
// call truncates the file, and the stream closes on return, so a load right after it sees just
// these bytes.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// A fresh folder per test.
std::filesystem::path Folder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("lettrix-koch-" + name);
    // Leftovers of an earlier run would spoil the check for a missing file and the count of
    // directory entries. Two tests must not share a name, or one would delete the other's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST(KochLessons, StartWithKMAndAddOneCharacterEachUpToTheUmlauts) {
    EXPECT_EQ(LessonCharacters(1), "KM");
    for (int lesson = 2; lesson <= kLastLesson; ++lesson) {
        const TextView chars = LessonCharacters(lesson);
        // Lesson 1 has two characters and each later one adds one, so lesson n has n + 1: lesson 2
        // has 3, lesson 43 has all 44.
        ASSERT_EQ(chars.size(), static_cast<std::size_t>(lesson) + 1);
        EXPECT_EQ(chars.substr(0, chars.size() - 1), LessonCharacters(lesson - 1));
        // LessonOf is the inverse: it gives the lesson in which a character first appears, which
        // for the last one of the prefix is this lesson.
        EXPECT_EQ(LessonOf(chars.back()), lesson);
    }
    // Every letter, digit and mark of the course once, each with a sign:
    // the usual Koch order of forty, then = and the umlauts.
    const TextView all = LessonCharacters(kLastLesson);
    // A set drops duplicates, so equal sizes mean that no character occurs twice.
    EXPECT_EQ(std::set<char>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(all.size(), 26u + 10 + 5 + 3);
    const Text expected = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/=\xC4\xD6\xDC";
    EXPECT_EQ(std::set<char>(all.begin(), all.end()), std::set<char>(expected.begin(), expected.end()));
    EXPECT_EQ(all, "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X=\xC4\xD6\xDC");
    for (const char c : all) EXPECT_FALSE(MorseSign(c).empty()) << c;
    EXPECT_EQ(LessonOf('K'), 1);
    EXPECT_EQ(LessonOf('m'), 1);
    // The small umlaut is looked up as its capital \xDC, the last character of the sequence.
    EXPECT_EQ(LessonOf('\xFC'), kLastLesson);
    // 0 stands for a character outside the course, which is why lessons count from 1.
    EXPECT_EQ(LessonOf('#'), 0);
}

TEST(KochGroups, SameSeedSameGroupsOfTheLessonsCharactersOnly) {
    auto groups = [](int lesson, std::uint64_t seed) {
        GroupGenerator g(lesson, seed);
        Text all;
        for (int i = 0; i < 200; ++i) {
            const Text group = g.Group();
            // ASSERT_EQ cannot be used here: it returns without a value, and this lambda returns a
            // Text.
            EXPECT_EQ(group.size(), kGroupSize);
            all += group;
        }
        return all;
    };
    EXPECT_EQ(groups(7, 42), groups(7, 42));
    EXPECT_NE(groups(7, 42), groups(7, 43));
    const Text lesson7 = groups(7, 42);
    const TextView chars = LessonCharacters(7);
    // 200 groups of five are 1000 draws from 8 characters, so each should turn up; the fixed seed
    // makes the outcome the same on every run.
    for (const char c : chars) EXPECT_NE(lesson7.find(c), Text::npos) << c;
    EXPECT_EQ(lesson7.find_first_not_of(chars), Text::npos);
}

TEST(KochGroups, WeakCharactersAndTheNewOneAreDrawnMoreOften) {
    // Lesson 8: K M R S U A P T L, the new one L; R missed as often as hit.
    Tallies tallies{};
    // Hits come first, then misses. Byte makes the index, as a plain char may be negative for the
    // umlauts.
    tallies[Byte('R')] = {50, 50};
    tallies[Byte('S')] = {100, 0};
    GroupGenerator g(8, 2026, &tallies);
    std::map<char, int> counts;
    // 20,000 characters at a total weight of about 12 (six plain ones, S, R at 2.98, L at 2) give
    // a plain character about 1,670 draws, enough for the tolerances below.
    constexpr int kGroups = 4000;
    for (int i = 0; i < kGroups; ++i)
        for (const char c : g.Group()) ++counts[c];
    // Averaging six characters without a tally steadies the base line. S is left out because its
    // own weight is checked: a faultless record must not push it below a character never
    // practised.
    const double plain = (counts['K'] + counts['M'] + counts['U'] + counts['A'] + counts['P'] + counts['T']) / 6.0;
    // Weights: R 1 + 4 * 50/101 (about 3), the new L 2, S and the rest 1.
    EXPECT_NEAR(counts['R'] / plain, 2.98, 0.25);
    EXPECT_NEAR(counts['L'] / plain, 2.0, 0.2);
    EXPECT_NEAR(counts['S'] / plain, 1.0, 0.12);
}

TEST(KochLessonText, FillsTheMinutesWithGroupsAtTheSpeedsGiven) {
    // The values are lesson, minutes, speed, effective speed and tone in hertz, in the order the
    // refused settings further down show, with the seed last.
    for (const LessonSettings s : {LessonSettings{1, 1, 20, 0, 700, 1}, LessonSettings{30, 2, 25, 12, 600, 9},
                                   LessonSettings{43, 5, 40, 0, 1000, 77}}) {
        const Text text = LessonText(s);
        EXPECT_EQ(text, LessonText(s));
        // Groups of five, one space apart.
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(text[i] == ' ', i % (kGroupSize + 1) == kGroupSize) << i;
        const std::uint64_t limit = static_cast<std::uint64_t>(s.minutes) * 60 * sound::kDefaultSampleRate;
        // The limit is counted at kDefaultSampleRate, so the two numbers compare only while
        // SoundOf keeps that rate.
        const std::uint64_t samples = sound::MeasureMorseSound(text, SoundOf(s)).samples;
        EXPECT_LE(samples, limit);
        // Another group would not fit: none of these lasts 10 seconds.
        EXPECT_GT(samples + 10 * sound::kDefaultSampleRate, limit) << s.lesson;
    }
}

TEST(KochLessonSettings, RefuseValuesOutOfRangeNamingTheRange) {
    struct Case {
        LessonSettings settings;
        const char* message;
    };
    // Most refused values lie one step outside their range, such as 0 and 44 for the lessons 1 to
    // 43. The last case sits on the bounds themselves and gets the empty message, which means
    // accepted.
    const Case cases[] = {
        {{0, 1, 20, 0, 700, 0}, "Die Lektion muss zwischen 1 und 43 liegen, nicht bei 0."},
        {{44, 1, 20, 0, 700, 0}, "Die Lektion muss zwischen 1 und 43 liegen, nicht bei 44."},
        {{1, 6, 20, 0, 700, 0}, "Die Dauer (Minuten) muss zwischen 1 und 5 liegen, nicht bei 6."},
        {{1, 1, 11, 0, 700, 0}, "Das Tempo (WpM) muss zwischen 12 und 40 liegen, nicht bei 11."},
        {{1, 1, 20, 21, 700, 0}, "Das effektive Tempo (WpM) muss zwischen 5 und 20 liegen, nicht bei 21."},
        {{1, 1, 20, 0, 399, 0}, "Die Tonh\xF6he (Hz) muss zwischen 400 und 1000 liegen, nicht bei 399."},
        {{1, 1, 20, -3, 700, 0}, "Das effektive Tempo (WpM) muss zwischen 5 und 20 liegen, nicht bei -3."},
        {{43, 5, 40, 5, 1000, 0}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckLessonSettings(c.settings), c.message);
}

TEST(KochScore, AlignsInsertionsAndOmissionsSoThatOneSlipCostsOneCharacter) {
    struct Case {
        const char* sent;
        const char* typed;
        // The percentage is right / (right + wrong + missing + extra), rounded down, so extra
        // characters cost too: 14 right, 6 missing and 1 extra give 14/21, or 66. With nothing
        // sent and nothing typed it is 0.
        std::size_t right, wrong, missing, extra;
        int percent;
    };
    const Case cases[] = {
        {"KMKMK", "KMKMK", 5, 0, 0, 0, 100},
        {"KMKMK", "k m k m k", 5, 0, 0, 0, 100},            // small letters, spaces of no matter
        {"\xC4\xD6\xDC", "\xE4\xF6\xFC", 3, 0, 0, 0, 100},  // small umlauts
        {"KMKMK", "KMRMK", 4, 1, 0, 0, 80},
        {"KMRSU AKMRS", "KMSUA KMRS", 9, 0, 1, 0, 90},     // R left out early: the rest is right
        {"KMRSU AKMRS", "KMRRSU AKMRS", 10, 0, 0, 1, 90},  // one R too many
        {"KMRSU AKMRS", "KMRSUAK", 7, 0, 3, 0, 70},        // stopped early
        {"KMRSU AKMRS", "XKMRSU AKMRS", 10, 0, 0, 1, 90},
        // The groups typed tell which group was meant: one short, the next
        // one too many, the last not typed at all.
        {"KKMMM MMMKM KMMKK KMKMK", "kkmm mmmkmx kmmkk", 14, 0, 6, 1, 66},
        {"KMKMK", "", 0, 0, 5, 0, 0},
        {"", "KM", 0, 0, 0, 2, 0},
        {"", "", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Score s = ScoreAnswer(c.sent, c.typed);
        EXPECT_EQ(s.right, c.right) << c.sent << " / " << c.typed;
        EXPECT_EQ(s.wrong, c.wrong) << c.sent << " / " << c.typed;
        EXPECT_EQ(s.missing, c.missing) << c.sent << " / " << c.typed;
        EXPECT_EQ(s.extra, c.extra) << c.sent << " / " << c.typed;
        EXPECT_EQ(s.percent, c.percent) << c.sent << " / " << c.typed;
        // The pass mark is inclusive: one omission in ten characters (90) and one extra beside ten
        // right ones (10/11, also 90) still pass.
        EXPECT_EQ(s.passed(), c.percent >= 90);
    }
}

// An answer stopped after two groups is set against the first two groups,
// not spread over the lesson.
TEST(KochScore, AnAnswerStoppedEarlyStandsUnderTheFirstGroups) {
    const Score s = ScoreAnswer("USSAR AAAAU RSRRR AURAS", "ussar aaaau");
    EXPECT_EQ(s.right, 10u);
    EXPECT_EQ(s.missing, 10u);
    ASSERT_EQ(s.columns.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(s.columns[i].mark, Mark::Right) << i;
    for (std::size_t i = 10; i < 20; ++i) EXPECT_EQ(s.columns[i].mark, Mark::Missing) << i;
    // Also typed without spaces.
    const Score together = ScoreAnswer("KKMMM MMMKM KMMKK KMKMK", "kkmmmmmmkm");
    // Counts alone would not settle this: the final "km" could as well match the start of the
    // third group, again with ten right and ten missing. The earlier place has to win the tie.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(together.columns[i].mark, Mark::Right) << i;
}

TEST(KochScore, ColumnsGroupsAndTheCharactersMissedMost) {
    const Score s = ScoreAnswer("KMK RRS", "KK RXS");
    // A missing character has '\0' on the typed side, and spaces get no column.
    const std::vector<Column> expected = {{'K', 'K', Mark::Right}, {'M', '\0', Mark::Missing}, {'K', 'K', Mark::Right},
                                          {'R', 'R', Mark::Right}, {'R', 'X', Mark::Wrong},    {'S', 'S', Mark::Right}};
    ASSERT_EQ(s.columns.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.columns[i].sent, expected[i].sent) << i;
        EXPECT_EQ(s.columns[i].typed, expected[i].typed) << i;
        EXPECT_EQ(s.columns[i].mark, expected[i].mark) << i;
    }
    // These are the indexes of each group's last column, not one past it: columns 0 to 2 and 3 to
    // 5.
    EXPECT_EQ(s.groupEnds, (std::vector<std::size_t>{2, 5}));
    EXPECT_EQ(s.tallies[Byte('K')].hits, 2u);
    // A wrong character counts as a miss of the one sent, here R, although X was typed.
    EXPECT_EQ(s.tallies[Byte('R')].misses, 1u);

    // Most misses first, ties in the order learned.
    const Score missed = ScoreAnswer("SRRRM SSKKK", "KKKKK KKKKK");
    // Only the last three K are hit, leaving S and R with three misses each and M with one. R
    // precedes S because it is learned earlier; M is learned before both but has fewer misses.
    ASSERT_EQ(missed.missedMost.size(), 3u);
    EXPECT_EQ(missed.missedMost[0].character, 'R');
    EXPECT_EQ(missed.missedMost[0].misses, 3u);
    EXPECT_EQ(missed.missedMost[1].character, 'S');
    EXPECT_EQ(missed.missedMost[1].misses, 3u);
    EXPECT_EQ(missed.missedMost[2].character, 'M');

    // A long answer is judged up to twice the sent length and a bit; the
    // rest counts as typed in excess.
    const Score flood = ScoreAnswer("KMKMK", Text(1000, 'K'));
    EXPECT_EQ(flood.right, 3u);
    EXPECT_EQ(flood.wrong, 2u);
    EXPECT_EQ(flood.extra, 995u);
    // Characters past the judged part still get a column each: 3 right, 2 wrong and 995 extra make
    // 1000.
    EXPECT_EQ(flood.columns.size(), 1000u);
}

TEST(KochProgress, RecordsSessionsAndGoesOnOneLessonAtATime) {
    KochProgress p;
    p.Record(1, ScoreAnswer("KMKMK", "KMKMM"), "2026-12-18");
    p.Record(1, ScoreAnswer("KMKMK", "KMKMK"), "2026-12-19");
    EXPECT_EQ(p.started, "2026-12-18");
    EXPECT_EQ(p.last, "2026-12-19");
    // The first answer hits K twice and misses it once, the second hits it three times; sessions
    // add up and do not replace each other.
    EXPECT_EQ(p.tallies[Byte('K')].hits, 5u);
    EXPECT_EQ(p.tallies[Byte('K')].misses, 1u);
    EXPECT_EQ(p.tallies[Byte('M')].hits, 4u);
    ASSERT_EQ(p.sessions.size(), 2u);
    EXPECT_EQ(p.sessions[0].percent, 80);
    // Practising, even a later lesson, raises nothing; passing a lesson
    // opens the one after it, not one below the lesson reached.
    EXPECT_EQ(p.lesson, 1);
    p.Record(5, ScoreAnswer("KMRSU", "KM"), "2026-12-19");
    EXPECT_EQ(p.lesson, 1);
    EXPECT_TRUE(p.Advance(1));
    EXPECT_EQ(p.lesson, 2);
    EXPECT_TRUE(p.Advance(5));
    EXPECT_EQ(p.lesson, 6);
    // Passing lesson 3 would open lesson 4, which lies below the 6 already reached, so nothing
    // changes and the result is false.
    EXPECT_FALSE(p.Advance(3));
    EXPECT_EQ(p.lesson, 6);
    // At the end of the course there is no next lesson to open, so Advance must stay within the
    // range the loader accepts.
    p.lesson = kLastLesson;
    EXPECT_FALSE(p.Advance(kLastLesson));
    EXPECT_EQ(p.lesson, kLastLesson);

    const std::optional<KochProgress> back = ParseKochProgress(FormatKochProgress(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(FormatKochProgress(*back), FormatKochProgress(p));
    // Comparing the two formatted texts would not notice a field the formatter leaves out, so a
    // tally and a date are checked on the parsed object itself.
    EXPECT_EQ(back->tallies[Byte('K')].misses, 1u);
    EXPECT_EQ(back->sessions[1].date, "2026-12-19");
}

TEST(KochProgress, DamagedOrMissingFileStartsAfreshWithANote) {
    const std::filesystem::path folder = Folder("damaged");
    const std::filesystem::path path = folder / kKochProgressFile;
    // Missing: a first start, no note.
    LoadedKochProgress missing = LoadKochProgress(path);
    EXPECT_EQ(missing.progress.lesson, 1);
    EXPECT_EQ(missing.note, "");

    const std::string good = "lettrix-koch-fortschritt 1\nlektion 5\nzeichen \xC3\x84 3 1\n";
    WriteAll(path, good);
    LoadedKochProgress read = LoadKochProgress(path);
    EXPECT_EQ(read.note, "");
    EXPECT_EQ(read.progress.lesson, 5);
    // The file holds the umlaut in UTF-8 (C3 84), while tallies are indexed by its Windows-1252
    // code, C4.
    EXPECT_EQ(read.progress.tallies[0xC4].hits, 3u);

    for (const std::string& damaged : {
             // The length is given because the literal contains NUL bytes; without it the string
             // would end after 8 of the 10.
             std::string("\x89PNG\r\n\x1a\n\0\0", 10),
             std::string("lettrix-koch-fortschritt 2\nlektion 5\n"),  // a later version
             std::string("lettrix-koch-fortschritt 1\nlektion 44\n"),
             std::string("lettrix-koch-fortschritt 1\nlektion 5\nzeichen # 3 1\n"),
             std::string("lettrix-koch-fortschritt 1\nlektion 5\nzeichen K 3\n"),
             std::string("lettrix-koch-fortschritt 1\nlektion 5\nzeichen K 3 99999999999\n"),
             std::string("lettrix-koch-fortschritt 1\nlektion 5\nsitzung 2026-13 5 90\n"),
             std::string("lettrix-koch-fortschritt 1\n"),  // cut short: no lesson
             std::string(""),
         }) {
        WriteAll(path, damaged);
        const LoadedKochProgress loaded = LoadKochProgress(path);
        // Several samples carry a valid lesson 5 before the bad line. Getting 1 shows that the
        // whole file is rejected and no part of it is kept.
        EXPECT_EQ(loaded.progress.lesson, 1) << damaged;
        EXPECT_TRUE(loaded.progress.sessions.empty());
        // The literal is split because d is a hexadecimal digit and would otherwise be read as
        // part of the escape \xE4.
        EXPECT_NE(loaded.note.find("besch\xE4"
                                   "digt"),
                  Text::npos)
            << damaged;
        EXPECT_NE(loaded.note.find(kKochProgressFile), Text::npos);
    }
    // A folder in its place cannot be read: a note too.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // This must not pass for a missing file, which would count as a first start and give no note.
    EXPECT_NE(LoadKochProgress(path).note.find("kann nicht gelesen werden"), Text::npos);
}

TEST(KochProgress, SavedWholeOrNotAtAllInAFolderMadeForIt) {
    // Folder does not create "neu", so the save has to make the parent directory itself.
    const std::filesystem::path path = Folder("save") / "neu" / kKochProgressFile;
    KochProgress p;
    p.lesson = 3;
    ASSERT_EQ(SaveKochProgress(path, p), 0);
    const std::string first = ReadAll(path);
    EXPECT_EQ(LoadKochProgress(path).progress.lesson, 3);

    // A write that fails half-way (the file size limit) leaves the old file.
    for (int i = 0; i < 900; ++i) p.Record(3, ScoreAnswer("KMRKM", "KMRKM"), "2026-12-18");
    // If the text fitted within the limit set below, the save would succeed and the test would
    // prove nothing.
    ASSERT_GT(FormatKochProgress(p).size(), 8192u);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // without special rights.
    small.rlim_cur = 8192;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, so this has
    // to come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int error = SaveKochProgress(path, p);
    // The limit holds for the whole process, test output to a file included, so it is lifted
    // before any expectation can report.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadAll(path), first);
    // One entry, the progress file itself, means that the failed save left no temporary file; the
    // iterator lists hidden names too.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(path.parent_path()), std::filesystem::directory_iterator()),
        1);
}

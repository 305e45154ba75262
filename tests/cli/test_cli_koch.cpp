// SPDX-License-Identifier: GPL-3.0-or-later
// lettrix-cli koch: a lesson's recording and its key, measured from the
// samples of the WAV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/cli_run.h"
#include "core/codes/morse.h"
#include "core/cp1252.h"
#include "core/practice/koch.h"

using namespace lettrix;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::int16_t> Samples(const std::string& wav) {
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    std::vector<std::int16_t> samples((wav.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                               static_cast<unsigned char>(wav[45 + 2 * i]) << 8);
    return samples;
}

// The recording as runs of tone and silence, in samples. A tone's rise and
// fall start and end near zero, so a few samples at its edges read as
// silence; a silence inside a tone (a zero crossing) is shorter than 30
// samples and is not one.
struct Run {
    bool tone;
    std::size_t length;
};
std::vector<Run> Runs(const std::vector<std::int16_t>& samples) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < samples.size()) {
        std::size_t j = i;
        while (j < samples.size() && samples[j] == 0) ++j;
        if (j - i >= 30 || j == samples.size()) {
            runs.push_back({false, j - i});
            i = j;
            continue;
        }
        // A tone: up to the next 30 silent samples.
        std::size_t end = j;
        std::size_t zeros = 0;
        for (std::size_t k = j; k < samples.size() && zeros < 30; ++k) {
            zeros = samples[k] == 0 ? zeros + 1 : 0;
            end = k + 1;
        }
        if (zeros >= 30) end -= zeros;
        if (!runs.empty() && runs.back().tone) runs.push_back({false, 0});
        runs.push_back({true, end - i});
        i = end;
    }
    return runs;
}

struct Heard {
    Text text;                       // read back from the marks and gaps
    std::vector<double> marks;       // in units
    std::vector<double> innerGaps;   // gaps inside a letter, in units
    std::vector<double> letterGaps;  // in seconds
    std::vector<double> wordGaps;    // in seconds (the last one ends the recording)
};

// Reads the runs back into text with the unit of the character speed. The
// gaps of 2 units and more are those between letters and between words
// (3 and 7 units, both stretched alike by Farnsworth): the halfway length
// between the shortest and the longest of them tells them apart.
Heard Hear(const std::vector<Run>& runs, double unitSamples, double rate) {
    std::size_t shortest = SIZE_MAX;
    std::size_t longest = 0;
    for (const Run& run : runs)
        if (!run.tone && run.length >= 2 * unitSamples) {
            shortest = std::min(shortest, run.length);
            longest = std::max(longest, run.length);
        }
    const double wordGap = (static_cast<double>(shortest) + static_cast<double>(longest)) / 2;
    Heard heard;
    Text sign;
    auto endLetter = [&] {
        const TextView reading = MorseReading(sign);
        heard.text += reading.empty() ? TextView("#") : reading;
        sign.clear();
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const double units = runs[r].length / unitSamples;
        if (runs[r].tone) {
            heard.marks.push_back(units);
            sign += units < 2 ? '.' : '-';
        } else if (units < 2) {
            heard.innerGaps.push_back(units);
        } else {
            endLetter();
            if (runs[r].length > wordGap) {
                heard.wordGaps.push_back(runs[r].length / rate);
                if (r + 1 < runs.size()) heard.text += ' ';
            } else {
                heard.letterGaps.push_back(runs[r].length / rate);
            }
        }
    }
    if (!sign.empty()) endLetter();
    return heard;
}

std::string TempPath(const std::string& name) { return testing::TempDir() + "lettrix-koch-" + name; }

}  // namespace

TEST(CliKoch, SameSeedSameLessonOfTheLessonsCharactersOnly) {
    const std::string a = TempPath("a.wav");
    const std::string b = TempPath("b.wav");
    const CliRun first = Cli({"koch", "--lesson", "5", "--seed", "1234", "--output", a}, "");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const CliRun again = Cli({"koch", "--lesson=5", "--seed=1234", "--output", b}, "");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(ReadFile(a), ReadFile(b));
    const CliRun other = Cli({"koch", "--lesson", "5", "--seed", "1235", "--output", b}, "");
    EXPECT_NE(other.out, first.out);

    // The key: groups of the lesson's characters, each of them heard.
    ASSERT_FALSE(first.out.empty());
    EXPECT_EQ(first.out.back(), '\n');
    const std::string key = first.out.substr(0, first.out.size() - 1);
    EXPECT_EQ(key.find_first_not_of("KMRSUA "), std::string::npos) << key;
    for (const char c : std::string("KMRSUA")) EXPECT_NE(key.find(c), std::string::npos) << c;

    // Without a seed one is drawn and named, so the lesson can be made again.
    const CliRun drawn = Cli({"koch", "--lesson", "2", "--output", a}, "");
    ASSERT_EQ(drawn.code, 0);
    const std::string prefix = "lettrix-cli koch: Startwert ";
    ASSERT_EQ(drawn.err.rfind(prefix, 0), 0u) << drawn.err;
    const std::string seed = drawn.err.substr(prefix.size(), drawn.err.find(' ', prefix.size()) - prefix.size());
    EXPECT_EQ(Cli({"koch", "--lesson", "2", "--seed", seed, "--output", b}, "").out, drawn.out);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(CliKoch, RecordingHasItuTimingAndSoundsAsItsKey) {
    const std::string path = TempPath("itu.wav");
    const CliRun run =
        Cli({"koch", "--lesson", "43", "--seed", "5", "--wpm", "24", "--tone", "800", "--output", path}, "");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string wav = ReadFile(path);
    EXPECT_EQ(static_cast<unsigned char>(wav[24]) | static_cast<unsigned char>(wav[25]) << 8, 44100);
    const std::vector<std::int16_t> samples = Samples(wav);
    // One minute, less than one group short of it.
    EXPECT_LE(samples.size(), 60u * 44100);
    EXPECT_GT(samples.size(), 55u * 44100);

    const double unit = 1.2 / 24 * 44100;  // samples
    const Heard heard = Hear(Runs(samples), unit, 44100);
    EXPECT_EQ(Cp1252ToUtf8(heard.text), run.out.substr(0, run.out.size() - 1));
    // Dots 1 unit, dashes 3, gaps 1 inside a letter, 3 and 7 between; a few
    // samples of each tone's edges aside.
    for (const double m : heard.marks) EXPECT_NEAR(m, m < 2 ? 1.0 : 3.0, 0.01);
    for (const double g : heard.innerGaps) EXPECT_NEAR(g, 1.0, 0.01);
    for (const double g : heard.letterGaps) EXPECT_NEAR(g, 3 * 0.05, 0.001);
    for (const double g : heard.wordGaps) EXPECT_NEAR(g, 7 * 0.05, 0.001);
    EXPECT_GT(heard.letterGaps.size(), 50u);
    EXPECT_GT(heard.wordGaps.size(), 10u);

    // The tone: zero crossings of the first mark.
    std::size_t crossings = 0;
    std::size_t first = 0;
    while (samples[first] == 0) ++first;
    for (std::size_t i = first + 1; i < first + 2205; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings / 2.0 / 0.05, 800, 25);
    std::remove(path.c_str());
}

TEST(CliKoch, FarnsworthStretchesOnlyTheGapsBetweenCharactersAndGroups) {
    const std::string path = TempPath("farnsworth.wav");
    const CliRun run =
        Cli({"koch", "--lesson", "20", "--seed", "8", "--wpm", "20", "--effective-wpm", "10", "--output", path}, "");
    ASSERT_EQ(run.code, 0) << run.err;
    const Heard heard = Hear(Runs(Samples(ReadFile(path))), 1.2 / 20 * 44100, 44100);
    EXPECT_EQ(Cp1252ToUtf8(heard.text), run.out.substr(0, run.out.size() - 1));
    // The characters at 20 wpm ...
    for (const double m : heard.marks) EXPECT_NEAR(m, m < 2 ? 1.0 : 3.0, 0.01);
    for (const double g : heard.innerGaps) EXPECT_NEAR(g, 1.0, 0.01);
    // ... the gaps after the ARRL formula for 10 wpm: the 19 gap units of
    // "PARIS " share what the 31 units of its letters leave of 6 seconds.
    const double gapUnit = (60.0 / 10 - 31 * 0.06) / 19;
    ASSERT_FALSE(heard.letterGaps.empty());
    for (const double g : heard.letterGaps) EXPECT_NEAR(g, 3 * gapUnit, 0.001);
    for (const double g : heard.wordGaps) EXPECT_NEAR(g, 7 * gapUnit, 0.001);
    std::remove(path.c_str());
}

TEST(CliKoch, ValuesOutOfRangeAreRefusedInGermanNamingTheRange) {
    const std::string path = TempPath("refused.wav");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--lesson", "0"}, "Die Lektion muss zwischen 1 und 43 liegen, nicht bei 0."},
        {{"--lesson", "3", "--minutes", "6"}, "Die Dauer (Minuten) muss zwischen 1 und 5 liegen, nicht bei 6."},
        {{"--lesson", "3", "--wpm", "45"}, "Das Tempo (WpM) muss zwischen 12 und 40 liegen, nicht bei 45."},
        {{"--lesson", "3", "--wpm", "15", "--effective-wpm", "16"},
         "Das effektive Tempo (WpM) muss zwischen 5 und 15 liegen, nicht bei 16."},
        {{"--lesson", "3", "--effective-wpm", "0"},
         "Das effektive Tempo (WpM) muss zwischen 5 und 20 liegen, nicht bei 0."},
        {{"--lesson", "3", "--tone", "1001"},
         "Die Tonh\xC3\xB6he (Hz) muss zwischen 400 und 1000 liegen, nicht bei 1001."},
        {{"--lesson", "drei"},
         "Die Lektion muss eine ganze Zahl sein, nicht \xE2\x80\x9E"
         "drei\xE2\x80\x9C (--lesson)."},
        {{"--lesson", "3", "--seed", "-1"},
         "Der Startwert muss eine ganze Zahl ab 0 sein, nicht \xE2\x80\x9E-1\xE2\x80\x9C (--seed)."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"koch"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--output", path});
        const CliRun run = Cli(args, "");
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_EQ(run.err, std::string("lettrix-cli koch: ") + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(Cli({"koch", "--lesson", "3"}, "").code, 2);                                 // no --output
    EXPECT_EQ(Cli({"koch", "--lesson", "3", "--output", path, "input.txt"}, "").code, 2);  // no input file
}

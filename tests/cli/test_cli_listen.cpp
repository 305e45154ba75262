// SPDX-License-Identifier: GPL-3.0-or-later
// lettrix-cli morse-listen with more than one station on the air: the
// strongest read by default, --tone picking one, --all reading each on a line
// of its own; no Morse and options out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "core/radio_clips.h"

using namespace lettrix::test_clips;

namespace {

// Two hands of equal strength 150 Hz apart, keying at the same time, in
// light noise.
struct TwoStations {
    std::string wav;
    double lowHz = 600;
    double highHz = 750;
    std::string low = "CQ CQ DE DL1ABC DL1ABC PSE K";
    std::string high = "QRZ DE DK2XY DK2XY QRV AR";
};

TwoStations MakeTwoStations(int rate) {
    TwoStations t;
    std::mt19937 rng(31);
    std::vector<Station> stations{HandStation(rng, t.low, 20, 20, t.lowHz, 0.05),
                                  HandStation(rng, t.high, 24, 24, t.highHz, 0.05)};
    stations[1].startSeconds = 0.4;
    std::vector<double> samples = KeyedSound(stations, rate, rng);
    GaussNoise noise(rng());
    AddWhiteNoise(samples, NoiseSigma(rate, 10), noise);
    Normalise(samples);
    t.wav = WavOf(samples, rate);
    return t;
}

// The program's own sound of `before`, seven seconds of silence, and that of
// `after` (20 wpm, 700 Hz, 44100 Hz).
std::string PausedSound(const std::string& before, const std::string& after) {
    const std::string first = Cli({"morse-sound"}, before).out.substr(44);
    const std::string second = Cli({"morse-sound"}, after).out.substr(44);
    const std::string silence(2 * 44100 * 7, '\0');
    return PcmHeader(44100, (first.size() + silence.size() + second.size()) / 2) + first + silence + second;
}

// The lines of `text`, split at `lineEnd`; a last line without one too.
std::vector<std::string> Lines(const std::string& text, const std::string& lineEnd) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(lineEnd, at)) != std::string::npos; at = end + lineEnd.size())
        lines.push_back(text.substr(at, end - at));
    if (at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

// "lettrix-cli morse-listen: Ton 600 Hz, Tempo 20 WpM": the tone and speed.
struct Noted {
    int toneHz = 0;
    int wpm = 0;
};
std::vector<Noted> NotedStations(const std::string& err) {
    static const std::regex kLine("lettrix-cli morse-listen: Ton ([0-9]+) Hz, Tempo ([0-9]+) WpM");
    std::vector<Noted> noted;
    for (const std::string& line : Lines(err, "\n")) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, kLine)) << line;
        if (!m.empty()) noted.push_back({std::stoi(m[1]), std::stoi(m[2])});
    }
    return noted;
}

}  // namespace

// Equal strength, 150 Hz apart: each station is read whole and apart from
// the other, the strongest by default, the one asked for with --tone, both
// with --all, each on its line headed by its tone.
TEST(CliListen, ReadsTheStationAskedForOrEvery) {
    for (const int rate : {8000, 44100}) {
        const TwoStations t = MakeTwoStations(rate);
        SCOPED_TRACE(rate);

        // Without a tone: one of the two, whole, and its tone and speed. (A
        // station found a moment after the first and louder is read instead,
        // from its beginning; what was given out of the first stays on a
        // line of its own before it.)
        const CliRun either = Cli({"morse-listen"}, t.wav);
        ASSERT_EQ(either.code, 0) << either.err;
        const std::string last = either.out.substr(either.out.rfind('\n', either.out.size() - 2) + 1);
        const bool low = last == t.low + "\n" || either.out == t.low + "\n";
        EXPECT_TRUE(low || last == t.high + "\n" || either.out == t.high + "\n") << either.out;
        std::vector<Noted> noted = NotedStations(either.err);
        ASSERT_EQ(noted.size(), 1u) << either.err;
        EXPECT_NEAR(noted[0].toneHz, low ? t.lowHz : t.highHz, 10);
        EXPECT_NEAR(noted[0].wpm, low ? 20 : 24, 3);

        struct Case {
            std::vector<std::string> args;
            std::string out;
            double toneHz;
        } picks[] = {
            {{"morse-listen", "--tone", "600"}, t.low + "\n", t.lowHz},
            {{"morse-listen", "--tone=530"}, t.low + "\n", t.lowHz},
            {{"morse-listen", "--tone", "750"}, t.high + "\n", t.highHz},
            {{"morse-listen", "--tone", "820", "--raw"}, t.high, t.highHz},
        };
        for (const Case& c : picks) {
            const CliRun r = Cli(c.args, t.wav);
            SCOPED_TRACE(c.args[1]);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.out, c.out);
            noted = NotedStations(r.err);
            ASSERT_EQ(noted.size(), 1u) << r.err;
            EXPECT_NEAR(noted[0].toneHz, c.toneHz, 10);
        }

        for (const bool raw : {false, true}) {
            SCOPED_TRACE(raw ? "--all --raw" : "--all");
            const CliRun r = Cli(raw ? std::vector<std::string>{"morse-listen", "--all", "--raw"}
                                     : std::vector<std::string>{"morse-listen", "--all"},
                                 t.wav);
            ASSERT_EQ(r.code, 0) << r.err;
            // Text lines end in LF; raw ones are parted by CR LF, with
            // nothing added after the last.
            ASSERT_FALSE(r.out.empty());
            EXPECT_EQ(r.out.back() == '\n', !raw);
            const std::vector<std::string> lines = Lines(r.out, raw ? "\r\n" : "\n");
            ASSERT_EQ(lines.size(), 2u) << r.out;
            const std::string texts[] = {t.low, t.high};
            const double tones[] = {t.lowHz, t.highHz};
            noted = NotedStations(r.err);
            ASSERT_EQ(noted.size(), 2u) << r.err;
            for (int i = 0; i < 2; ++i) {
                const std::size_t colon = lines[i].find(" Hz: ");
                ASSERT_NE(colon, std::string::npos) << lines[i];
                const int toneHz = std::stoi(lines[i].substr(0, colon));
                EXPECT_NEAR(toneHz, tones[i], 10);
                EXPECT_EQ(lines[i].substr(colon + 5), texts[i]);
                EXPECT_EQ(noted[i].toneHz, toneHz);
                EXPECT_NEAR(noted[i].wpm, i == 0 ? 20 : 24, 3);
            }
        }
    }
}

// A pause of seven seconds: a new line as the station is read, a space in
// its one line with --all.
TEST(CliListen, AStationIsOneLineWithAll) {
    const std::string wav = PausedSound("CQ DE DL1ABC", "DL1ABC K");
    const CliRun read = Cli({"morse-listen"}, wav);
    ASSERT_EQ(read.code, 0) << read.err;
    const std::size_t lineBreak = read.out.find('\n');
    ASSERT_EQ(read.out.substr(0, lineBreak + 1), "CQ DE DL1ABC\n");
    ASSERT_EQ(std::count(read.out.begin(), read.out.end(), '\n'), 2) << read.out;
    const std::vector<Noted> noted = NotedStations(read.err);
    ASSERT_EQ(noted.size(), 1u) << read.err;
    EXPECT_NEAR(noted[0].toneHz, 700, 10);
    EXPECT_EQ(noted[0].wpm, 20);
    const std::string tone = std::to_string(noted[0].toneHz) + " Hz: ";
    std::string oneLine = read.out;
    oneLine[lineBreak] = ' ';
    EXPECT_EQ(oneLine.substr(lineBreak), " DL1ABC K\n");  // what the listener should read

    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"morse-listen", "--raw"},
         read.out.substr(0, lineBreak) + "\r" + read.out.substr(lineBreak, read.out.size() - lineBreak - 1)},
        {{"morse-listen", "--all"}, tone + oneLine},
        {{"morse-listen", "--all", "--raw"}, tone + oneLine.substr(0, oneLine.size() - 1)},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args, wav);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, read.err);
    }
}

// No Morse on the air gives the warning and exit 1, with --all too; a tone
// out of the band or --tone with --all is a usage error.
TEST(CliListen, NoMorseAndUsageErrors) {
    std::mt19937 rng(5);
    std::vector<double> silence(8000 * 6, 0.0);
    std::vector<double> noise(8000 * 12, 0.0);
    GaussNoise gauss(rng());
    AddWhiteNoise(noise, 0.1, gauss);
    std::vector<double> carrier(8000 * 12, 0.0);
    AddSteadyTone(carrier, 8000, 700, 0.5, 0);
    const std::string noMorse = "lettrix-cli morse-listen: In der Aufnahme ist kein MORSE-Signal zu h\xC3\xB6ren!\n";
    const TwoStations t = MakeTwoStations(8000);
    struct Case {
        std::vector<std::string> args;
        std::string wav;
        int code;
        std::string err;
    } cases[] = {
        {{"morse-listen"}, WavOf(silence, 8000), 1, noMorse},
        {{"morse-listen", "--all"}, WavOf(silence, 8000), 1, noMorse},
        {{"morse-listen", "--all"}, WavOf(noise, 8000), 1, noMorse},
        {{"morse-listen", "--all", "--raw"}, WavOf(carrier, 8000), 1, noMorse},
        {{"morse-listen", "--tone", "700"}, WavOf(carrier, 8000), 1, noMorse},
        {{"morse-listen", "--tone", "199"},
         t.wav,
         2,
         "lettrix-cli morse-listen: option --tone needs a number from 200 to 2500, not '199'\n"},
        {{"morse-listen", "--tone=2501", "--all"},
         t.wav,
         2,
         "lettrix-cli morse-listen: option --tone needs a number from 200 to 2500, not '2501'\n"},
        {{"morse-listen", "--all", "--tone", "600"},
         t.wav,
         2,
         "lettrix-cli morse-listen: option --all reads every station and takes no --tone\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args, c.wav);
        SCOPED_TRACE(testing::Message() << c.args.back() << " " << c.wav.size());
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
    }
}

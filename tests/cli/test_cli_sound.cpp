// SPDX-License-Identifier: GPL-3.0-or-later
// lettrix-cli morse-sound: a WAV file whose samples are the generator's.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "core/sound/morse_sound.h"
#include "core/sound/wav.h"

using namespace lettrix;

namespace {

// The WAV file the tool should write for a text.
std::string ExpectedWav(TextView text, const sound::MorseSoundSettings& s) {
    // The length is measured first because the header, which comes before the samples, has to
    // state it.
    const sound::MorseSoundSize size = sound::MeasureMorseSound(text, s);
    const auto header = sound::WavHeader(static_cast<std::uint32_t>(s.sampleRate), size.samples);
    std::string wav(header->begin(), header->end());
    std::vector<std::int16_t> samples(size.samples);
    sound::MorseSoundGenerator g(text, s);
    // This call also does the filling, so it must stay even if the check goes. The generator has
    // to deliver exactly the measured number of samples, or header and data would disagree.
    EXPECT_EQ(g.Fill(samples.data(), samples.size()), samples.size());
    // Two bytes for each 16-bit sample.
    std::string bytes(2 * samples.size(), '\0');
    sound::SamplesToWavBytes(samples.data(), samples.size(), bytes.data());
    return wav + bytes;
}

}  // namespace

TEST(CliSound, WritesTheWavFileOfTheGeneratorWithTheOptionsGiven) {
    const CliRun paris = Cli({"morse-sound"}, "Paris");
    ASSERT_EQ(paris.code, 0) << paris.err;
    EXPECT_EQ(paris.err, "");
    // The signs and gaps of PARIS alone take 43 units; the other 7 are a word gap, so the
    // recording ends with that silence. In bytes: 44 + 2 * 132300 = 264644.
    EXPECT_EQ(paris.out.size(), 44 + 2 * 50 * 2646u);  // 50 units of 60 ms at 44.1 kHz
    EXPECT_EQ(paris.out, ExpectedWav("PARIS", sound::MorseSoundSettings{}));

    const CliRun set =
        Cli({"morse-sound", "--wpm", "30", "--farnsworth=12", "--tone", "550", "--rate", "48000"}, "CQ DE DL1ABC\n");
    ASSERT_EQ(set.code, 0) << set.err;
    // The line feed at the end of the input adds nothing to the sound.
    EXPECT_EQ(set.out, ExpectedWav("CQ DE DL1ABC", sound::MorseSoundSettings{30, 12, 550, 48000}));

    // Characters without a code are skipped and counted on standard error;
    // one outside Windows-1252 too, not sounded as '?'.
    const CliRun skipped = Cli({"morse-sound"}, "Grüße, Köln! #\xCE\xA9");
    // Skipping is no failure as long as something is left to sound. The three skipped are '!', '#'
    // and the Omega, whose two UTF-8 bytes count as one character; the space before '#' leaves no
    // gap at the end either.
    EXPECT_EQ(skipped.code, 0);
    EXPECT_EQ(skipped.out, ExpectedWav("GR\xDC\xDF"
                                       "E, K\xD6LN",
                                       sound::MorseSoundSettings{}));
    EXPECT_EQ(skipped.err, "lettrix-cli morse-sound: 3 Zeichen haben keinen MORSE-Code und wurden \xC3\xBC"
                           "bersprungen.\n");
}

TEST(CliSound, OutputFileInsteadOfStandardOutput) {
    const std::string path = testing::TempDir() + "lettrix-morse-sound.wav";
    // A file left by an earlier run could otherwise pass for this run's output.
    std::remove(path.c_str());
    const CliRun run = Cli({"morse-sound", "--output", path}, "SOS");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Binary mode keeps the bytes from being changed by line end translation.
    std::ifstream file(path, std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), ExpectedWav("SOS", sound::MorseSoundSettings{}));
    std::remove(path.c_str());

    const CliRun unwritable = Cli({"morse-sound", "--output", "/nonexistent-folder/x.wav"}, "SOS");
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_EQ(unwritable.err,
              "lettrix-cli morse-sound: cannot write file '/nonexistent-folder/x.wav': No such file or directory\n");
}

// Wrong options exit with 2, input that gives no sound with 1. The numbers sit just past a limit
// where there is one (41, 399); --farnsworth 25 fails against the default speed of 20, as no --wpm
// is given.
TEST(CliSound, UsageErrorsAndNothingToSound) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string err;
    } cases[] = {
        {{"morse-sound", "--wpm", "41"},
         "E",
         2,
         "lettrix-cli morse-sound: option --wpm needs a number from 5 to 40, not '41'\n"},
        {{"morse-sound", "--tone", "399"},
         "E",
         2,
         "lettrix-cli morse-sound: option --tone needs a number from 400 to 1000, not '399'\n"},
        {{"morse-sound", "--rate", "44800"},
         "E",
         2,
         "lettrix-cli morse-sound: option --rate needs 44100 or 48000, not '44800'\n"},
        {{"morse-sound", "--farnsworth", "25"},
         "E",
         2,
         "lettrix-cli morse-sound: option --farnsworth needs a speed no higher than --wpm (20)\n"},
        {{"morse-sound", "--output"}, "E", 2, "lettrix-cli morse-sound: option --output needs a value FILE\n"},
        {{"morse-sound"}, "", 1, "lettrix-cli morse-sound: Die Eingabeseite darf nicht leer sein!\n"},
        {{"morse-sound"},
         "#%*",
         1,
         "lettrix-cli morse-sound: Der Text enthält kein Zeichen, das einen MORSE-Code hat!\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args, c.input);
        EXPECT_EQ(run.code, c.code) << c.args.back();
        EXPECT_EQ(run.err, c.err);
        // Not even a WAV header may go out before the error is found.
        EXPECT_EQ(run.out, "");
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear on a real receiver: seeded clips of each condition in
// tests/core/radio_clips.h (CW filter, fading, carrier, hum, a second
// station, Farnsworth spacing, speed jumps, and clips without Morse), read
// in this process as lettrix-cli morse-listen reads them. One line per
// condition: clips, mean and worst characters right (1 - edit distance /
// length, words compared with one space between them), the share of clips
// in which nothing was read (what gives exit 1), and the speed of reading.
//
//   morse_conditions [--clips N] [--seed-base S] [--write DIR] [--list] [CONDITION...]
//
// Clip i of a condition comes from seed S + i (default S = 1; tune on seeds
// below 100,000 and judge on --seed-base 100000). --write DIR writes each
// clip as DIR/<condition>-<i>.wav with the text to read in .txt and, where
// a tone is to be asked for, the options in .args, where any station read
// right counts, the other stations' texts in .alt, and the conditions in
// their order in DIR/conditions (for tools/morse_accuracy.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/radio_clips.h"
#include "core/sound/morse_listener.h"
#include "core/sound/wav_reader.h"

using namespace lettrix;
using namespace lettrix::test_clips;

namespace {

struct Reading {
    std::string text;
    bool heard = false;  // letters read: exit 0 rather than 1
};

Reading Read(const RadioClip& clip) {
    sound::MorseListenHints hints;
    hints.toneHz = static_cast<int>(std::lround(clip.readToneHz));
    Text text;
    std::unique_ptr<sound::MorseListener> listener;
    sound::WavReader reader([&](const float* samples, std::size_t count) {
        if (!listener) listener = std::make_unique<sound::MorseListener>(static_cast<int>(reader.sampleRate()), hints);
        listener->Feed(samples, count, text);
    });
    for (std::size_t at = 0; at < clip.wav.size(); at += 65536)
        reader.Feed(clip.wav.data() + at, std::min<std::size_t>(65536, clip.wav.size() - at));
    reader.Finish();
    Reading r;
    if (listener) {
        listener->Finish(text);
        r.heard = listener->signs() > listener->unreadable();
    }
    r.text.assign(text.begin(), text.end());
    return r;
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary);
    f << content;
    if (!f) {
        std::fprintf(stderr, "morse_conditions: cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: morse_conditions [--clips N] [--seed-base S] [--write DIR] [--list] [CONDITION...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int clips = 20;
    std::uint32_t seedBase = 1;
    std::string writeDir;
    std::vector<const Condition*> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--clips" || arg == "--seed-base" || arg == "--write") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--clips") clips = std::max(1, std::atoi(value.c_str()));
            if (arg == "--seed-base") seedBase = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            if (arg == "--write") writeDir = value;
        } else if (arg == "--list") {
            for (const Condition& c : RadioConditions())
                std::printf("%-17s %-8s %s\n", c.name, c.morse ? "Morse" : "no Morse", c.what);
            return 0;
        } else if (!arg.empty() && arg[0] != '-') {
            const auto& all = RadioConditions();
            const auto it = std::find_if(all.begin(), all.end(), [&](const Condition& c) { return arg == c.name; });
            if (it == all.end()) {
                std::fprintf(stderr, "morse_conditions: no condition \"%s\" (--list names them)\n", arg.c_str());
                return 2;
            }
            chosen.push_back(&*it);
        } else {
            return Usage();
        }
    }
    if (chosen.empty())
        for (const Condition& c : RadioConditions()) chosen.push_back(&c);
    if (!writeDir.empty()) {
        std::string names;
        for (const Condition* c : chosen) names += std::string(c->name) + "\n";
        WriteFile(writeDir + "/conditions", names);
    }

    std::printf("seeds %u to %u, %d clips per condition\n", seedBase, seedBase + static_cast<std::uint32_t>(clips) - 1,
                clips);
    std::printf(
        "| condition | clips | characters right (mean) | worst clip | nothing read | seconds a clip | x real time |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Condition* condition : chosen) {
        double right = 0;
        double worst = 1;
        int worstIndex = 0;
        int silent = 0;
        double sound = 0;
        double reading = 0;
        double longest = 0;
        for (int i = 0; i < clips; ++i) {
            const RadioClip clip = MakeRadioClip(*condition, seedBase + static_cast<std::uint32_t>(i), i);
            const auto start = std::chrono::steady_clock::now();
            const Reading r = Read(clip);
            reading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            sound += clip.seconds;
            longest = std::max(longest, clip.seconds);
            if (!r.heard) ++silent;
            const double share = condition->morse ? ClipCharactersRight(clip, r.heard ? r.text : "") : 0;
            right += share;
            if (share < worst) {
                worst = share;
                worstIndex = i;
            }
            if (!writeDir.empty()) {
                const std::string base = writeDir + "/" + condition->name + "-" + std::to_string(i);
                WriteFile(base + ".wav", clip.wav);
                WriteFile(base + ".txt", clip.text + "\n");
                if (clip.readToneHz > 0)
                    WriteFile(base + ".args", "--tone " + std::to_string(std::lround(clip.readToneHz)) + "\n");
                if (clip.anyStation) {
                    std::string others;
                    for (const std::string& other : clip.others) others += other + "\n";
                    WriteFile(base + ".alt", others);
                }
            }
        }
        const double speed = reading > 0 ? sound / reading : 0;
        if (condition->morse)
            std::printf("| %s | %d | %.1f %% | %.1f %% (clip %d) | %d of %d | %.0f (at most %.0f) | %.0f |\n",
                        condition->name, clips, 100 * right / clips, 100 * worst, worstIndex, silent, clips,
                        sound / clips, longest, speed);
        else
            std::printf("| %s | %d | (no Morse) | | %d of %d (%.0f %%) | %.0f (at most %.0f) | %.0f |\n",
                        condition->name, clips, silent, clips, 100.0 * silent / clips, sound / clips, longest, speed);
        std::fflush(stdout);
    }
    return 0;
}

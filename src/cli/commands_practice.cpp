// SPDX-License-Identifier: GPL-3.0-or-later
// Practice: a Koch lesson as a recording, for a teacher to hand out.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "cli/cli.h"
#include "cli/io.h"
#include "core/cp1252.h"
#include "core/file_writer.h"
#include "core/practice/koch.h"
#include "core/sound/wav_file.h"

namespace lettrix::cli {
namespace {

namespace practice = lettrix::practice;

// The options take their values as texts, so that a value out of range is
// told in the words of the window (German), with the range.
bool ParseWhole(const std::string& text, long long& value) {
    // An empty text has to be refused here: strtoll would stop where it began, which is also the
    // end of the text, and the tests below would let it through as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up, so "12x" fails because end stops at the x. strtoll itself
    // skips leading spaces and takes a plus sign, hence the two tests of the first character. A
    // minus sign passes, so that a negative number gets as far as the range checks.
    return errno == 0 && end == text.c_str() + text.size() && text[0] != ' ' && text[0] != '+';
}

// The settings count only while error is empty.
struct KochOptions {
    practice::LessonSettings settings;
    // False means that no --seed was given and WriteKochLesson has to draw one.
    bool seeded = false;
    std::string error;  // UTF-8
};

// Turns the option texts into lesson settings. The first problem found is kept in error and stops
// the later steps; an option that is not given leaves its field at the default of LessonSettings.
KochOptions ReadKochOptions(const Args& a) {
    KochOptions o;
    auto number = [&](const char* name, const char* what, int& to) {
        const auto it = a.texts.find(name);
        // Once an error is set the remaining numbers are passed over, so the message stays that of
        // the first bad option.
        if (it == a.texts.end() || !o.error.empty()) return;
        long long value = 0;
        // A whole number is clamped before it is narrowed to int. With a 32-bit int, 4294967297
        // would otherwise wrap to 1 and look like a valid lesson; clamped, it reaches the range
        // check as 1000000.
        if (!ParseWhole(it->second, value))
            o.error = std::string(what) + " muss eine ganze Zahl sein, nicht \xE2\x80\x9E" + it->second +
                      "\xE2\x80\x9C (" + name + ").";
        else
            to = static_cast<int>(std::clamp<long long>(value, -1000000, 1000000));
    };
    // The order of these calls decides which of several bad options is reported.
    number("--lesson", "Die Lektion", o.settings.lesson);
    number("--minutes", "Die Dauer (Minuten)", o.settings.minutes);
    number("--wpm", "Das Tempo (WpM)", o.settings.wpm);
    number("--effective-wpm", "Das effektive Tempo (WpM)", o.settings.effectiveWpm);
    number("--tone", "Die Tonh\xC3\xB6he (Hz)", o.settings.toneHz);
    if (const auto it = a.texts.find("--seed"); it != a.texts.end() && o.error.empty()) {
        long long value = 0;
        if (!ParseWhole(it->second, value) || value < 0)
            o.error = "Der Startwert muss eine ganze Zahl ab 0 sein, nicht \xE2\x80\x9E" + it->second +
                      "\xE2\x80\x9C (--seed).";
        // When no error was set the value lies between 0 and the largest long long, so the cast
        // does not change it.
        o.settings.seed = static_cast<std::uint64_t>(value);
        o.seeded = true;
    }
    // The ranges are checked only when every number could be read; otherwise this result would
    // overwrite the message about the unreadable one.
    if (o.error.empty()) {
        Text message = practice::CheckLessonSettings(o.settings);
        // Given, the effective speed is one; 0 is no default here.
        if (message.empty() && a.texts.count("--effective-wpm") != 0 && o.settings.effectiveWpm == 0)
            message = practice::OutOfRange("Das effektive Tempo (WpM)", 0, practice::kMinEffectiveWpm, o.settings.wpm);
        // The checks answer in Windows-1252 while error is UTF-8. An empty message leaves error
        // empty, which means the options are good.
        o.error = Cp1252ToUtf8(message);
    }
    return o;
}

// The order of the characters, spaced, in UTF-8.
std::string OrderText() {
    std::string text;
    for (const char c : practice::kKochOrder) {
        // The space goes in front of every character but the first, so none is left at the end.
        if (!text.empty()) text += ' ';
        text += Cp1252ToUtf8(TextView(&c, 1));
    }
    return text;
}

// Does the full reading and keeps just the message. WriteKochLesson reads the options again by the
// same function, so both see the same values.
std::string CheckKochOptions(const Args& a) { return ReadKochOptions(a).error; }

// Writes the recording, then its text (the key) on standard output; the
// seed goes to standard error when it was drawn, so that the same lesson
// can be made again.
int WriteKochLesson(const Args& a, Input&, Output& out, std::ostream& err) {
    // The error is not looked at here: the options must have passed CheckKochOptions before.
    KochOptions o = ReadKochOptions(a);
    if (!o.seeded) {
        std::random_device device;
        // Two draws fill the upper and lower 32 bits. The mask clears the top bit, because
        // ParseWhole reads --seed as a signed number: a seed of 2^63 or more would be printed in
        // the note and then refused when given back.
        o.settings.seed = (static_cast<std::uint64_t>(device()) << 32 | device()) & 0x7FFFFFFFFFFFFFFFull;
    }
    // The text is made once and used for both the sound and the printed key, so the two agree.
    const Text key = practice::LessonText(o.settings);
    const std::string& file = a.texts.at("--output");
    // A nonzero result is an errno value, as strerror takes it. The throw comes before the key is
    // written, so a failed recording leaves no key on standard output.
    if (const int error = sound::SaveMorseWav(file, key, practice::SoundOf(o.settings)); error != 0)
        throw IoError{"cannot write file '" + file + "': " + std::strerror(error)};
    out.WriteText(key, a.raw);
    if (!a.raw) out.Write("\n");
    out.Flush();
    if (!o.seeded)
        err << NotePrefix(a.command) << "Startwert " << o.settings.seed << " (mit --seed " << o.settings.seed
            << " entsteht dieselbe Lektion wieder)\n";
    return 0;
}

}  // namespace

std::vector<Command> PracticeCommands() {
    std::vector<Command> v;
    // Every option made here is optional and takes a text; the two zeros fill the number range,
    // which the text options leave to ReadKochOptions.
    auto value = [](const char* name, const char* valueName, std::string help) {
        return Option{name, valueName, 0, 0, false, std::move(help), true};
    };
    Option lesson =
        value("--lesson", "N", "the lesson, 1 (K M) to " + std::to_string(practice::kLastLesson) + " (all characters)");
    lesson.required = true;
    Option output = value("--output", "FILE", "write the WAV file to FILE");
    // WriteKochLesson fetches --output with at(), which throws when the entry is absent, so the
    // option has to stay required.
    output.required = true;
    Command koch{"koch",
                 "write a Koch lesson for learning Morse by ear: a WAV file and its key",
                 "Writes a practice recording for learning Morse by ear after Koch: random\n"
                 "groups of five characters of the lesson, keyed at the full character speed\n"
                 "with ITU timing (dot 1 unit, dash 3, gaps 1 / 3 / 7; a unit lasts 1.2 /\n"
                 "wpm seconds). With an effective speed below it, only the gaps between\n"
                 "characters and groups are stretched (Farnsworth spacing, the ARRL formula).\n"
                 "Lesson 1 has the characters K and M, every lesson after it one more, in\n"
                 "this order:\n  " +
                     OrderText() +
                     "\n"
                     "The newest character of the lesson comes twice as often as each other one.\n"
                     "The groups fill the minutes asked for. The WAV file (16-bit mono PCM,\n"
                     "44100 Hz) goes to FILE, whole or not at all; the text of the recording,\n"
                     "the key, goes to standard output. The same seed gives the same lesson;\n"
                     "without --seed one is drawn and named on standard error. A value out of\n"
                     "range is an error (exit code 2) that names the range. The command reads\n"
                     "no input.",
                 {lesson, value("--minutes", "M", "length in minutes, 1 to 5 (default 1)"),
                  value("--wpm", "W", "character speed in words per minute, 12 to 40 (default 20)"),
                  value("--effective-wpm", "E", "effective speed (Farnsworth), 5 to W (default W)"),
                  value("--tone", "HZ", "tone frequency, 400 to 1000 (default 700)"),
                  value("--seed", "S", "the seed of the random groups, 0 or more"), output},
                 {}};
    koch.checkOptions = CheckKochOptions;
    koch.write = WriteKochLesson;
    // WriteKochLesson ignores its Input; the lesson comes from the settings alone.
    koch.readsInput = false;
    v.push_back(std::move(koch));
    return v;
}

}  // namespace lettrix::cli

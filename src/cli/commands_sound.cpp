// SPDX-License-Identifier: GPL-3.0-or-later
// Morse as sound: a WAV file of the text keyed as Morse code.
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/io.h"
#include "core/cp1252.h"
#include "core/messages.h"
#include "core/sound/morse_listener.h"
#include "core/sound/morse_sound.h"
#include "core/sound/wav.h"
#include "core/sound/wav_file.h"
#include "core/sound/wav_reader.h"

namespace lettrix::cli {
namespace {

// The one line of a text whose sound does not fit in a WAV file (UTF-8).
constexpr const char* kTooLong = "Der Text klingt l\xC3\xA4nger, als eine WAV-Datei fassen kann (h\xC3\xB6"
                                 "chstens 4 GiB, gut 13 Stunden bei 44100 Hz, gut 12 bei 48000 Hz).";

sound::MorseSoundSettings SettingsOf(const Args& a) {
    sound::MorseSoundSettings s;
    s.wpm = static_cast<int>(a.value("--wpm", sound::kDefaultWpm));
    s.farnsworthWpm = static_cast<int>(a.value("--farnsworth", 0));
    s.toneHz = static_cast<int>(a.value("--tone", sound::kDefaultToneHz));
    s.sampleRate = static_cast<int>(a.value("--rate", sound::kDefaultSampleRate));
    return s;
}

std::string CheckSoundOptions(const Args& a) {
    const long rate = a.value("--rate", sound::kDefaultSampleRate);
    if (rate != 44100 && rate != 48000) return "option --rate needs 44100 or 48000, not '" + std::to_string(rate) + "'";
    if (a.value("--farnsworth", 0) > a.value("--wpm", sound::kDefaultWpm))
        return "option --farnsworth needs a speed no higher than --wpm (" +
               std::to_string(a.value("--wpm", sound::kDefaultWpm)) + ")";
    return sound::CheckSettings(SettingsOf(a));
}

// The header needs the length of the sound, so the input is read to its end
// first, block by block; only what sounds is kept of it (MorseSoundText),
// so memory stays bounded by the largest WAV file, whatever the input. An
// input that sounds longer than a WAV file can hold is refused as soon as
// it does. The sound is then made and written piece by piece.
int WriteMorseSound(const Args& a, Input& input, Output& standardOutput, std::ostream& err) {
    const sound::MorseSoundSettings settings = SettingsOf(a);
    input.dropUnmapped = true;  // characters outside Windows-1252 are not sounded as '?'
    sound::MorseSoundText gathered(settings);
    bool any = false;
    {
        BlockReader reader(input, a.raw);
        TextView block;
        while (reader.Next(block)) {
            any = true;
            gathered.Feed(block);
            if (gathered.samples() > sound::kMaxWavSamples) {
                err << NotePrefix(a.command) << kTooLong << "\n";
                return 2;
            }
        }
    }
    if (!any && input.unmapped.count == 0) {
        err << NotePrefix(a.command) << Cp1252ToUtf8(messages::kEmptyInput) << "\n";
        return 1;
    }
    if (gathered.samples() == 0) {
        err << NotePrefix(a.command) << Cp1252ToUtf8(sound::kNothingToSound) << "\n";
        return 1;
    }
    const Text& text = gathered.text();

    // A file is written whole or not at all: an old file of the name stays
    // when anything fails.
    if (auto it = a.texts.find("--output"); it != a.texts.end()) {
        const std::string& file = it->second;
        if (const int error = sound::SaveMorseWav(file, text, settings); error != 0)
            throw IoError{"cannot write file '" + file + "': " + std::strerror(error)};
    } else {
        sound::StreamMorseWav(text, settings, [&](std::string_view bytes) {
            standardOutput.Write(bytes);
            return true;
        });
        standardOutput.Flush();
    }
    const std::size_t skipped = gathered.skipped() + input.unmapped.count;
    if (skipped > 0)
        err << NotePrefix(a.command) << skipped
            << (skipped == 1 ? " Zeichen hat keinen MORSE-Code und wurde \xC3\xBC"
                               "bersprungen.\n"
                             : " Zeichen haben keinen MORSE-Code und wurden \xC3\xBC"
                               "bersprungen.\n");
    return 0;
}

// The text of one station on one line: the line breaks it holds (after
// long silences) become spaces.
Text OneLine(TextView text) {
    Text line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The tone and speed of the station read, and the signs read as '?', for
// standard error.
void NoteStation(const Args& a, std::ostream& err, double toneHz, double wpm, std::size_t unreadable = 0) {
    err << NotePrefix(a.command) << "Ton " << std::lround(toneHz) << " Hz, Tempo " << std::lround(wpm) << " WpM";
    if (unreadable > 0) err << ", " << unreadable << " Zeichen nicht lesbar (als \"?\")";
    err << "\n";
}

// --all: every station read, one line each, ordered by tone and headed by
// it ("712 Hz: CQ CQ DE ..."); the tone and speed of each on standard error
// (the listener counts the signs read as '?' only over the stations it read
// out, so no count is given per station here).
// Returns false when no station was read.
bool WriteEveryStation(const Args& a, const sound::MorseListener& listener, Output& out, std::ostream& err) {
    const std::vector<sound::StationText> texts = listener.texts();
    if (texts.empty()) return false;
    const std::vector<sound::HeardStation> stations = listener.stations();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0 && a.raw) out.Write("\r\n");
        out.WriteText(std::to_string(std::lround(texts[i].toneHz)) + " Hz: " + OneLine(texts[i].text), a.raw);
        if (!a.raw) out.Write("\n");
    }
    out.Flush();
    for (const sound::StationText& t : texts) {
        double wpm = 0;
        for (const sound::HeardStation& s : stations)
            if (s.id == t.id) wpm = s.wpm;
        NoteStation(a, err, t.toneHz, wpm);
    }
    return true;
}

// Reads the WAV file block by block and writes the text of the station read
// as it comes; with --all, every station's line at the end. A cut file still
// gives the text of what is there, then exit 2 with the reason.
int ListenToMorse(const Args& a, Input& input, Output& out, std::ostream& err) {
    const bool all = a.flag("--all");
    sound::MorseListenHints hints;
    hints.wpm = static_cast<int>(a.value("--wpm", 0));
    hints.toneHz = static_cast<int>(a.value("--tone", 0));
    std::unique_ptr<sound::MorseListener> listener;
    Text text;
    sound::WavReader reader([&](const float* samples, std::size_t count) {
        if (!listener) listener = std::make_unique<sound::MorseListener>(static_cast<int>(reader.sampleRate()), hints);
        listener->Feed(samples, count, text);
    });
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const std::size_t n = input.Read(buffer.data(), buffer.size());
        if (n == 0) break;
        if (!reader.Feed(buffer.data(), n)) break;
        if (!all) out.WriteText(text, a.raw);
        text.clear();
    }
    const sound::WavProblem problem = reader.Finish();
    if (problem != sound::WavProblem::None && problem != sound::WavProblem::Cut) {
        err << NotePrefix(a.command) << sound::WavProblemText(problem) << "\n";
        return 2;
    }
    if (listener) listener->Finish(text);
    bool heard = false;
    if (all) {
        heard = listener && WriteEveryStation(a, *listener, out, err);
    } else if (listener && listener->signs() > listener->unreadable()) {
        heard = true;
        out.WriteText(text, a.raw);
        if (!a.raw) out.Write("\n");
        out.Flush();
        NoteStation(a, err, listener->toneHz(), listener->wpm(), listener->unreadable());
    }
    if (problem == sound::WavProblem::Cut) {
        err << NotePrefix(a.command) << sound::WavProblemText(problem)
            << (heard ? "; the text above is what the part that is there holds\n" : "\n");
        return 2;
    }
    if (!heard) {
        err << NotePrefix(a.command) << Cp1252ToUtf8(sound::kNoMorseHeard) << "\n";
        return 1;
    }
    return 0;
}

std::string CheckListenOptions(const Args& a) {
    if (a.flag("--all") && a.values.count("--tone") != 0) return "option --all reads every station and takes no --tone";
    return {};
}

}  // namespace

std::vector<Command> SoundCommands() {
    std::vector<Command> v;
    Command morseSound{
        "morse-sound",
        "write the text as Morse sound, a WAV file (16-bit mono PCM)",
        "Keys the text as International Morse Code (ITU-R M.1677-1 and the\n"
        "German signs) on a sine tone with ITU timing: dot 1 unit, dash 3, gap in a\n"
        "letter 1, between letters 3, after each word 7; a unit lasts 1.2 / wpm\n"
        "seconds (\"PARIS\" = 50 units). Each tone rises and falls over 5 ms, so\n"
        "it does not click. Small letters sound as capitals; spaces, tabs and\n"
        "line breaks separate words; other characters without a code are\n"
        "skipped, their number noted on standard error. The WAV file goes to\n"
        "standard output, or to FILE with --output. The input is read to its end\n"
        "before the sound begins (the file's header needs the sound's length), but\n"
        "only what sounds is kept of it, and the sound is made and written piece by\n"
        "piece: memory stays bounded, also for endless input. A WAV file holds at\n"
        "most 4 GiB (over 13 hours at 44100 Hz, over 12 at 48000 Hz): a text that sounds\n"
        "longer is refused as soon as it does, with exit code 2.",
        {Option{"--wpm", "N", sound::kMinWpm, sound::kMaxWpm, false, "speed in words per minute (default 20)"},
         Option{"--farnsworth", "N", sound::kMinWpm, sound::kMaxWpm, false,
                "effective speed: letters at --wpm, gaps stretched (Farnsworth)"},
         Option{"--tone", "HZ", sound::kMinToneHz, sound::kMaxToneHz, false, "tone frequency (default 700)"},
         Option{"--rate", "HZ", 44100, 48000, false, "sample rate, 44100 (default) or 48000"},
         Option{"--output", "FILE", 0, 0, false, "write the WAV file to FILE", true}},
        {}};
    morseSound.checkOptions = CheckSoundOptions;
    morseSound.write = WriteMorseSound;
    v.push_back(std::move(morseSound));

    Command morseListen{"morse-listen",
                        "read Morse code from a recording, a WAV file (16-bit PCM)",
                        "Listens to a WAV file (16-bit PCM, mono or stereo, 8000 to 192000 Hz) and\n"
                        "writes the Morse code it hears as text. Every keyed tone from 200 to 2500\n"
                        "Hz is a station; a steady carrier, hum, noise and silence are none. Each\n"
                        "station is heard through a filter about a dot narrow whose levels follow\n"
                        "fading, and its speed (about 5 to 60 wpm) is measured from the signal and\n"
                        "followed when it drifts or jumps, so hand-sent Morse and Farnsworth\n"
                        "spacing are read too. The strongest station is read, or with --tone the\n"
                        "one keyed nearest HZ; its text is written as it is read, and a pause of\n"
                        "more than five seconds starts a new line. With --all every station is\n"
                        "read, each on one line headed by its tone (\"712 Hz: CQ CQ DE ...\"),\n"
                        "ordered by tone, its long pauses as spaces; these lines are written at\n"
                        "the end, when every station is known. A sign the Morse table does not\n"
                        "know becomes '?'. The tone and speed of each station read go to standard\n"
                        "error. The file is read piece by piece, from standard input when FILE is\n"
                        "absent. A recording without Morse gives a warning and exit 1; a file\n"
                        "that is not 16-bit PCM WAV gives exit 2 with the reason. A cut file\n"
                        "(shorter than its header says) gives the text of the part that is there,\n"
                        "then exit 2 with the reason.",
                        {Option{"--wpm", "N", sound::kMinListenWpm, sound::kMaxListenWpm, false,
                                "expected speed in words per minute (a hint; the speed measured wins)"},
                         Option{"--tone", "HZ", sound::kMinListenToneHz, sound::kMaxListenToneHz, false,
                                "read the station keyed nearest HZ (within 100 Hz; else the strongest)"},
                         Option{"--all", "", 0, 0, false, "read every station, one line each, headed by its tone"}},
                        {}};
    morseListen.checkOptions = CheckListenOptions;
    morseListen.write = ListenToMorse;
    v.push_back(std::move(morseListen));
    return v;
}

}  // namespace lettrix::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// How lettrix-cli reads and writes: block by block, from streams that cannot
// be read twice, from files, and what it says when reading or writing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "cli/io.h"
#include "core/codes/ascii_codes.h"
#include "core/codes/spelling.h"
#include "core/cp1252.h"
#include "core/prep/blocks.h"
#include "core/prep/enigma.h"
#include "core/test_support.h"
#include "core/utf8_input.h"

using namespace lettrix;

namespace {

// A stream read once, like a pipe: no seeking. With `endless` it repeats
// `text` forever; `served` counts the bytes handed out.
class PipeBuf : public std::streambuf {
public:
    PipeBuf(std::string text, bool endless) : text_(std::move(text)), endless_(endless) {}
    std::size_t served = 0;
    std::size_t cap = static_cast<std::size_t>(-1);  // an end after this many bytes after all

protected:
    int_type underflow() override {
        if (served >= cap) return traits_type::eof();
        if (at_ == text_.size()) {
            if (!endless_ || text_.empty()) return traits_type::eof();
            at_ = 0;
        }
        const std::size_t n = std::min<std::size_t>(4096, text_.size() - at_);
        setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
        at_ += n;
        served += n;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string text_;
    bool endless_;
    std::size_t at_ = 0;
};

// Accepts `room` bytes, then fails every write, like a full disk.
class FullBuf : public std::streambuf {
public:
    explicit FullBuf(std::size_t room) : room_(room) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        if (static_cast<std::size_t>(n) > room_) return 0;
        room_ -= static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

private:
    std::size_t room_;
};

// UTF-8 text with umlauts, a euro sign and line breaks of every kind, long
// enough for many read blocks; sequences and CR LF pairs fall on block
// boundaries among them.
std::string LongUtf8Text() {
    std::mt19937 rng(99);
    const std::string_view pieces[] = {"a", "Z", " ", "\r", "\n", "\r\n", "\xC3\xA4", "\xE2\x82\xAC", "9"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string text;
    while (text.size() < 3 * cli::BlockReader::kBlockSize + 1000) text += pieces[pick(rng)];
    return text;
}

}  // namespace

TEST(CliIo, StreamedUtf8OutputEqualsTheWholeConversion) {
    const std::string utf8 = "\xEF\xBB\xBF" + LongUtf8Text();
    const Text text = DecodeUtf8Input(utf8);
    const TwoTexts listed = AsciiListing(text, text.size());
    const TwoTexts spelled = SpellText(text, text.size());
    for (bool pipe : {false, true}) {
        PipeBuf buf(utf8, false);
        std::istream piped(&buf);
        std::istringstream seekable(utf8);
        std::istream& in = pipe ? piped : static_cast<std::istream&>(seekable);
        EXPECT_EQ(Cli({"ascii"}, in).out, Cp1252ToUtf8(listed.first) + "\n" + Cp1252ToUtf8(listed.second) + "\n");
        PipeBuf buf2(utf8, false);
        std::istream piped2(&buf2);
        std::istringstream seekable2(utf8);
        EXPECT_EQ(Cli({"spell", "--raw"}, pipe ? piped2 : static_cast<std::istream&>(seekable2)).out,
                  spelled.first + '\0' + spelled.second);
    }
    EXPECT_EQ(Cli({"ascii", "--hex"}, utf8).out, Cp1252ToUtf8(listed.second) + "\n");
    EXPECT_EQ(Cli({"clean", "--raw"}, utf8).code, 0);
}

// The scans streamed by the driver (ENIGMA, blocks) give the whole text's
// result across many read blocks, C and h on block boundaries included.
TEST(CliIo, StreamedScansEqualTheWholeScan) {
    std::mt19937 rng(5);
    const Text text = test_support::RandomText(rng, "cChk  xX1.\xE4", 3 * cli::BlockReader::kBlockSize + 7);
    EXPECT_EQ(Cli({"enigma", "--raw"}, text).out, PrepareEnigmaText(text));
    for (int k = kMinBlockSize; k <= kMaxBlockSize; ++k)
        EXPECT_EQ(Cli({"blocks", "--raw", "--size", std::to_string(k)}, text).out, GroupInBlocks(text, k).text);
    const CliRun empty = Cli({"enigma"}, "");
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.out, "");
}

TEST(CliIo, ByteOrderMarkIsSkippedInUtf8Mode) {
    EXPECT_EQ(Cli({"ascii", "--decimal"}, "\xEF\xBB\xBFH").out, "72 \n");
    EXPECT_EQ(Cli({"ascii", "--decimal", "--raw"}, "\xEF\xBB\xBFH").out, "239 187 191 72 ");
    EXPECT_EQ(Cli({"clean"}, "\xEF\xBB\xBFja").out, "JA\n");
    EXPECT_EQ(Cli({"picture-names", "--family", "1"}, "\xEF\xBB\xBF"
                                                      "A")
                  .out.substr(0, 10),
              "flaga.bmp\n");
}

TEST(CliIo, DecimalListingPipesIntoTheDecoder) {
    const CliRun listing = Cli({"ascii", "--decimal"}, "Hallo 19");
    EXPECT_EQ(listing.out, "72 97 108 108 111 32 49 57 \n");
    EXPECT_EQ(Cli({"decimal-decode"}, listing.out).out, "Hallo 19\n72 97 108 108 111 32 49 57 \n");
    EXPECT_EQ(Cli({"ascii", "--hex", "--raw"}, "Hi").out, "48 69 ");
    const CliRun both = Cli({"ascii", "--hex", "--decimal"}, "Hi");
    EXPECT_EQ(both.code, 2);
    EXPECT_NE(both.err.find("exclude"), std::string::npos);
}

TEST(CliIo, PictureNamesReadOnlyWhatTheyName) {
    for (bool raw : {false, true}) {
        PipeBuf endless("AB\xC3\xA4\n", true);
        std::istream in(&endless);
        std::vector<std::string> args = {"picture-names", "--family", "3"};
        if (raw) args.emplace_back("--raw");
        const CliRun r = Cli(args, in);
        EXPECT_EQ(r.code, 0);
        EXPECT_LT(endless.served, std::size_t{1} << 20);
        EXPECT_EQ(r.out.substr(0, 25), "braillea.bmp\nbrailleb.bmp");
    }
}

// Without --raw no command writes a CR byte, wherever the input's line
// breaks fall (LF, CR or CR LF at every position of texts every command can
// read something in, and random ones), the commands that keep line breaks
// keep their number, and every line on standard error names its command.
TEST(CliIo, TextModeWritesEveryLineBreakAsLfAndKeepsItsCount) {
    struct Variant {
        std::vector<std::string> args;
        // How many LF the output has for an input with `breaks` line breaks
        // and one at its end or not; -1 when the command does not keep them.
        std::function<int(int breaks, bool atEnd)> lines = nullptr;
    };
    const auto kept = [](int breaks, bool) { return breaks + 1; };
    const auto lastEndsLine = [](int breaks, bool atEnd) { return breaks - (atEnd ? 1 : 0) + 1; };
    const std::vector<std::string> adfgx = {"--square", "KEY", "--transposition", "AB"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const std::vector<Variant> variants = {
        {{"clean"}},
        {{"clean", "--mode", "3"}},
        {{"clean", "--mode", "6"}},
        {{"enigma"}},
        {{"blocks", "--size", "2"}, kept},
        {{"blocks", "--size", "3"}, kept},
        {{"blocks", "--size", "4"}, kept},
        {{"blocks", "--size", "5"}, kept},
        {{"polybius5"}},
        {{"polybius6"}},
        {{"polybius5-decode"}},
        {{"polybius6-decode"}},
        {{"spell"}},
        {{"spell", "--german", "din5009"}},
        {{"ccitt2"}},
        {{"ccitt2", "--figures"}},
        {{"ccitt2-mirrored"}},
        {{"ccitt2-mirrored", "--figures"}},
        {{"ccitt1"}},
        {{"ccitt1", "--figures"}},
        {{"ccitt2-decode"}},
        {{"ccitt2-mirrored-decode"}},
        {{"ccitt1-decode"}},
        {{"spell-decode"}},
        {{"morse"}, kept},
        {{"morse-decode"}},
        {{"braille"}, kept},
        {{"braille", "--unicode"}, kept},
        {{"braille", "--letters"}, kept},
        {{"braille-decode"}},
        {{"ascii"}},
        {{"binary"}},
        {{"binary-decode"}},
        {{"decimal-decode"}},
        {{"enigma-machine"}},
        {with({"adfgx"}, adfgx)},
        {with({"adfgx", "--decode"}, adfgx)},
        {with({"adfgvx"}, adfgx)},
        {with({"adfgvx", "--decode"}, adfgx)},
        {{"caesar", "--shift", "3"}, lastEndsLine},
        {{"caesar", "--shift", "3", "--decode"}, lastEndsLine},
        {{"vigenere", "--key", "KEY"}, lastEndsLine},
        {{"vigenere", "--key", "KEY", "--decode"}, lastEndsLine},
        {{"picture-names", "--family", "1"}},
        {{"picture-names", "--family", "4"}},
        {{"morse-listen"}},  // reads the sound of the text (below)
    };
    // Every command is among them (morse-sound writes a WAV file, no text;
    // koch reads no input).
    const CliRun overview = Cli({"--help"}, "");
    std::istringstream listing(overview.out.substr(overview.out.find("Commands:\n") + 10));
    for (std::string line; std::getline(listing, line) && !line.empty();) {
        const std::string command = line.substr(2, line.find(' ', 2) - 2);
        if (command == "morse-sound" || command == "koch") continue;
        EXPECT_TRUE(std::any_of(variants.begin(), variants.end(), [&](const Variant& v) {
            return v.args[0] == command;
        })) << command;
    }

    // Texts with something for every reader: letters, Morse, Braille dots,
    // Polybius pairs, binary and decimal codes, spelling words, teleprinter
    // groups, ADFGX labels.
    const std::vector<std::string> soups = {
        "Hallo .- -... / 1 145 12 11 ALPHA anton 00011 11011 65 01000001 ADFGX \xC3\xA4",
        "SOS 3456 1 / ...---... 24 13 01001000 72 00110 ZULU",
    };
    std::vector<std::string> inputs;
    for (const std::string& soup : soups)
        for (std::size_t at = 0; at <= soup.size(); ++at)
            for (const char* lineBreak : {"\n", "\r", "\r\n"})
                if (at == soup.size() || (static_cast<unsigned char>(soup[at]) & 0xC0) != 0x80)
                    inputs.push_back(soup.substr(0, at) + lineBreak + soup.substr(at));
    std::mt19937 rng(30);
    for (int i = 0; i < 40; ++i) {
        std::string text;
        for (int n = 0; n < 24; ++n) {
            const char* const parts[] = {"\r", "\n", "\r\n", "A", "e", " ", ".", "-", "1", "0", "/", "\xC3\x9F"};
            text += parts[rng() % std::size(parts)];
        }
        inputs.push_back(text);
    }

    // The line breaks of a UTF-8 input: LF, CR and CR LF one each.
    auto lineBreaks = [](const std::string& text) {
        int n = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++n;
        return n;
    };
    for (const Variant& v : variants) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::string& input = inputs[i];
            const bool listen = v.args[0] == "morse-listen";
            if (listen && i % 16 != 0) continue;  // a few recordings are enough
            const std::string read = listen ? Cli({"morse-sound", "--wpm", "40"}, input).out : input;
            if (read.empty()) continue;  // nothing to sound
            const CliRun r = Cli(v.args, read);
            SCOPED_TRACE(testing::Message() << v.args[0] << " " << v.args.back() << " [" << input << "]");
            ASSERT_LE(r.code, 1) << r.err;
            EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
            std::istringstream notes(r.err);
            for (std::string line; std::getline(notes, line);)
                EXPECT_EQ(line.rfind("lettrix-cli " + v.args[0] + ": ", 0), 0u) << line;
            if (v.lines && r.code == 0) {
                EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'),
                          v.lines(lineBreaks(input), !input.empty() && (input.back() == '\n' || input.back() == '\r')))
                    << r.out;
            }
        }
    }
    // The block cut between CR and LF, and a lone CR between Braille cells.
    EXPECT_EQ(Cli({"blocks", "--size", "3"}, "AB\nCD").out, "AB\n CD\n");
    EXPECT_EQ(Cli({"blocks", "--size", "3"}, "AB\n").out, "AB\n\n");
    EXPECT_EQ(Cli({"blocks", "--size", "3", "--raw"}, "AB\r\nCD").out, "AB\r \nCD");
    EXPECT_EQ(Cli({"braille-decode"}, "1\r12").out, "A\nB\n");
}

// morse-sound keeps only what sounds of its input: an endless input that
// sounds is refused once its sound passes what a WAV file holds, with one
// German line and exit code 2, long before the input ends.
TEST(CliIo, MorseSoundRefusesAnEndlessInputThatSounds) {
    for (const char* rate : {"44100", "48000"}) {
        PipeBuf endless("E e\n", true);
        endless.cap = std::size_t{64} << 20;  // ends a reader that keeps it all, in time
        std::istream in(&endless);
        const CliRun r = Cli({"morse-sound", "--wpm", "40", "--rate", rate}, in);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "lettrix-cli morse-sound: Der Text klingt l\xC3\xA4nger, als eine WAV-Datei fassen kann "
                         "(h\xC3\xB6"
                         "chstens 4 GiB, gut 13 Stunden bei 44100 Hz, gut 12 bei 48000 Hz).\n");
        EXPECT_LT(endless.served, std::size_t{4} << 20);
    }
}

TEST(CliIo, FailedWritesAndReadsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::size_t room;  // bytes the output takes before it fails
    };
    const Case cases[] = {
        {{"--help"}, 0}, {{"--help"}, 100}, {{"--version"}, 0},      {{"clean", "--help"}, 10}, {{"binary"}, 0},
        {{"binary"}, 9}, {{"clean"}, 0},    {{"spell", "--raw"}, 6}, {{"binary-decode"}, 1},
    };
    for (const auto& c : cases) {
        FullBuf full(c.room);
        std::ostream out(&full);
        std::istringstream in("01000001 A");
        std::ostringstream err;
        EXPECT_EQ(cli::RunCli(c.args, in, out, err), 2) << c.args[0] << " " << c.room;
        // The failure names the command it stopped.
        const std::string prefix = c.args[0][0] == '-' ? "lettrix-cli: " : "lettrix-cli " + c.args[0] + ": ";
        EXPECT_NE(err.str().find(prefix + "cannot write the result"), std::string::npos) << err.str();
    }

    const std::string folder = testing::TempDir();
    for (const auto& [path, reason] :
         {std::pair<std::string, std::string>{"/nonexistent/x", "No such file"}, {folder, "Is a directory"}}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"clean", path}, {"binary", path}, {"picture-names", "--family=1", path}}) {
            const CliRun r = Cli(args, "");
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.out, "");
            const std::string said = std::string("cannot read file '").append(path).append("': ").append(reason);
            EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        }
    }
}

TEST(CliIo, FilesAreReadLikeStandardInput) {
    const std::string path = testing::TempDir() + "lettrix-cli-io.txt";
    const std::string utf8 = LongUtf8Text();
    std::ofstream(path, std::ios::binary) << utf8;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ascii"}, {"spell", "--raw"}, {"clean", "--mode", "3"}, {"binary-decode"}}) {
        std::vector<std::string> withFile = args;
        withFile.push_back(path);
        const CliRun fromFile = Cli(withFile, "");
        const CliRun fromStream = Cli(args, utf8);
        EXPECT_EQ(fromFile.code, fromStream.code) << args[0];
        EXPECT_EQ(fromFile.out, fromStream.out) << args[0];
    }
    std::remove(path.c_str());
}

TEST(CliIo, VersionNamesTheProgram) {
    const CliRun r = Cli({"--version"}, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::string("lettrix-cli ") + LETTRIX_VERSION);
    EXPECT_NE(r.out.find("GPL-3.0-or-later"), std::string::npos);
}

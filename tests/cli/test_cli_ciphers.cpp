// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/io.h"
#include "core/ciphers/enigma_machine.h"
#include "core/test_support.h"

using namespace lettrix;

// Runs the cipher commands in the test process through Cli(), which hands over arguments and input
// and returns exit code, output and error text. Most tests walk a table of such runs. Code 0 means
// that something was written, possibly with a note on standard error; 1 means there was nothing to
// encipher or decode; 2 means a usage error. Beyond fixed results, the tests feed encoded output
// back into decoding, compare the usage lines with the errors of bare commands, and check a long
// stream against EnigmaMachine itself.
TEST(CliCiphers, OutputsOfTheCiphers) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string output;
    };
    // Fills the 6 by 6 square row by row, with rows and columns both labelled A D F G V X. "a" at
    // index 1 is row 0, column 1, so AD; "k" at index 27 is row 4, column 3, so VG.
    const std::string square = "na1c3h8tb2ome5wrpd4f6g7i9j0klqsuvxyz";
    // Groups of five are the default, --groups 0 writes the letters unbroken, and the breaks of
    // the input do not count: 15 letters over two lines give three groups on one line. Vigenère
    // moves its key on at letters only: in "Attack at dawn" with LEMON, the "a" after the space
    // takes the E that follows the L used for "k".
    const Case cases[] = {
        {{"enigma-machine"}, "AAAAA AAAAA\nAAAAA", "BDZGO WCXLT KSBTM\n"},
        {{"enigma-machine", "--groups", "0"}, "aaaaa", "BDZGO\n"},
        // Operation Barbarossa, 7 July 1941: the start of the first part.
        {{"enigma-machine", "--model", "m3", "--reflector", "b", "--rotors", "II, IV, V", "--rings", "02,21,12",
          "--start", "bla", "--plugs", "AV BS CG DL FU HZ IN KM OW RX", "--groups", "0"},
         "EDPUD NRGYS ZRCXN UYTPO",
         "AUFKLXABTEILUNGXVONX\n"},
        {{"enigma-machine", "--model", "M4", "--rotors", "Beta,II,IV,I", "--rings", "A,A,A,V", "--start", "VJNA",
          "--plugs", "AT BL DF GJ HM NW OP QY RZ VX", "--groups", "4"},
         "NCZW VUSX PNYM INHZ",
         "VONV ONJL OOKS JHFF\n"},
        {{"adfgvx", "--square", square, "--transposition", "PRIVACY"},
         "attack at 1200am",
         "DGDDD AGDDG AFADD FDADV DVFAA DVX\n"},
        {{"adfgvx", "--square", square, "--transposition", "privacy", "--decode"},
         "dgddd agddg afadd fdadv dvfaa dvx",
         "ATTACKAT1200AM\n"},
        {{"adfgx", "--square", "Jaguar", "--transposition", "Ab", "--groups", "0"}, "JA", "AAAD\n"},
        // Umlauts in keys count as AE OE UE SS, typed in UTF-8 or Windows-1252.
        {{"adfgx", "--square", "KAEY", "--transposition", "AEBC"}, "ABCD", "ADADX DDA\n"},
        {{"adfgx", "--square", "K\xC3\x84Y", "--transposition",
          "\xC3\x84"
          "BC"},
         "ABCD",
         "ADADX DDA\n"},
        {{"adfgx", "--square", "K\xC4Y", "--transposition",
          "\xE4"
          "bc"},
         "ABCD",
         "ADADX DDA\n"},
        {{"vigenere", "--key", "L\xC3\xB6we"}, "Attack", "Lhxwgv\n"},
        {{"vigenere", "--key", "LOEWE"}, "Attack", "Lhxwgv\n"},
        // No plugs; the thin reflector by its German name.
        {{"enigma-machine", "--plugs", ""}, "AAAAA", "BDZGO\n"},
        {{"enigma-machine", "--model", "M4", "--reflector", "b-D\xC3\x9CNN"}, "AAAAA", "BDZGO\n"},
        {{"enigma-machine", "--model", "M4", "--reflector", "B-d\xFCnn"}, "AAAAA", "BDZGO\n"},
        {{"caesar", "--shift", "3"}, "Veni, vidi, vici!\n", "Yhql, ylgl, ylfl!\n"},
        {{"caesar", "--shift", "3", "--decode"}, "Yhql", "Veni\n"},
        {{"vigenere", "--key", "LeMoN"}, "Attack at dawn", "Lxfopv ef rnhr\n"},
        {{"vigenere", "--key", "lemon", "--decode"}, "Lxfopv ef rnhr", "Attack at dawn\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args, c.input);
        EXPECT_EQ(r.code, 0) << c.args[0] << " " << r.err;
        EXPECT_EQ(r.out, c.output) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
    }
}

TEST(CliCiphers, NotesOnStandardError) {
    // What the encoders cannot take is named; spaces, tabs and line breaks
    // are read over; nothing to encipher is the warning of exit code 1.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string out;
        std::string note;  // a part of the note, or "" for none
    };
    // The square starts with K and goes on with the rest of the alphabet, so "ab" gives AD AF.
    // Read by the columns A and B, that is AA, then DF: the AADF expected below.
    const std::vector<std::string> adfgx = {"adfgx", "--square", "K", "--transposition", "AB"};
    const Case cases[] = {
        {{"enigma-machine"}, "Hallo, Welt 1", 0, "IDBDA AKGH\n", "2 Zeichen"},
        {{"enigma-machine"}, "A\tA\r\nA A", 0, "BDZG\n", ""},
        {{"enigma-machine"}, "A\fA\vA", 0, "BDZ\n", "U+000C U+000B"},
        {{"enigma-machine"}, std::string("19\0!", 4), 1, "", "verschl\xC3\xBCsseln"},
        {{"enigma-machine"}, "", 1, "", "verschl\xC3\xBCsseln"},
        {adfgx, "J\xC3\xA4ger 1918!", 0, "DDDGX FAD\n", "\"\xC3\xA4\" \"1\" \"9\" \"8\""},
        {adfgx, "ab\t\n", 0, "AADF\n", ""},
        {adfgx, "1918", 1, "", "4 Zeichen"},
        {adfgx, "\xC2\xA0", 1, "", "verschl\xC3\xBCsseln"},
        {{"adfgvx", "--square", "K", "--transposition", "AB"}, "\xC3\x9F", 1, "", "\"\xC3\x9F\""},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.input;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.input;
        // Searching for an empty string succeeds in any text, so rows without a note need their
        // own check for silence.
        if (c.note.empty())
            EXPECT_EQ(r.err, "") << c.args[0] << " " << c.input;
        else
            EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
    }
    // A transposition key of one letter leaves the order as it is. AA is the first cell of the
    // square, X; the D left over has no partner and is reported, yet the code stays 0.
    CliRun r = Cli({"adfgx", "--square", "x", "--transposition", "y", "--decode"}, "AAD");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "X\n");
    EXPECT_NE(r.err.find("einzelner Buchstabe"), std::string::npos) << r.err;
    // None of the digits is a cipher letter, so nothing is left to decode.
    r = Cli({"adfgvx", "--square", "x", "--transposition", "y", "--decode"}, "123");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
}

// Every cipher in a pipe: encoding and decoding give the text back with one
// newline, whatever the line breaks at its end, as the codes do.
TEST(CliCiphers, EncodingAndDecodingInAPipeGiveTheTextBackWithOneNewline) {
    struct Pipe {
        std::vector<std::string> encode;
        std::vector<std::string> decode;
        std::vector<std::pair<std::string, std::string>> texts;  // input, what comes back
    };
    const std::vector<std::string> adfgx = {"--square", "Wikipedia", "--transposition", "Lettrix"};
    // Takes the command by value and appends the shared key options, so both directions use the
    // same key.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // Caesar and Vigenère keep every character: what comes back is the text
    // itself, ended by one line break.
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"X", "X\n"},
        {"X\n", "X\n"},
        {"X\n\n", "X\n\n"},
        {"Veni, vidi,\r\nvici!\n", "Veni, vidi,\nvici!\n"},
        {"\n  zwei  Leer \n\n\n", "\n  zwei  Leer \n\n\n"},
        {"\xC3\xA4\xC3\x9F 1", "\xC3\xA4\xC3\x9F 1\n"},
    };
    // The others take the letters alone.
    const std::vector<std::pair<std::string, std::string>> letters = {
        {"X", "X\n"}, {"X\n", "X\n"}, {"ANGRIFF\n\n", "ANGRIFF\n"}, {"Im Morgengrauen", "IMMORGENGRAUEN\n"}};
    // The Enigma is its own inverse: the same command decodes, provided it begins at the same
    // start position, since each run sets up a new machine. Decoding uses --groups 0 to get the
    // text back unbroken; the spaces of the grouped input are read over. With --raw no line break
    // is added, so the one in the text has to survive by itself.
    const Pipe pipes[] = {
        {{"caesar", "--shift", "3"}, {"caesar", "--shift", "3", "--decode"}, kept},
        {{"caesar", "--shift", "25", "--raw"}, {"caesar", "--shift", "25", "--decode", "--raw"}, {{"X\n", "X\n"}}},
        {{"vigenere", "--key", "Lemon"}, {"vigenere", "--key", "LEMON", "--decode"}, kept},
        {{"enigma-machine", "--groups", "0"}, {"enigma-machine", "--groups", "0"}, letters},
        {{"enigma-machine", "--model", "M4", "--start", "QEVZ"},
         {"enigma-machine", "--model", "M4", "--start", "QEVZ", "--groups", "0"},
         letters},
        {with({"adfgx"}, adfgx), with({"adfgx", "--decode"}, adfgx), letters},
        {with({"adfgvx"}, adfgx), with({"adfgvx", "--decode"}, adfgx), letters},
        {{"morse"}, {"morse-decode"}, {{"X", "X\n"}, {"X\n", "X\n"}, {"SOS\nSOS\n\n", "SOS\nSOS\n"}}},
    };
    for (const Pipe& pipe : pipes) {
        for (const auto& [text, back] : pipe.texts) {
            SCOPED_TRACE(testing::Message() << pipe.encode[0] << " [" << text << "]");
            const CliRun coded = Cli(pipe.encode, text);
            // Stops the test here, as decoding the output of a failed run would only add
            // misleading failures.
            ASSERT_EQ(coded.code, 0) << coded.err;
            // The output goes in unchanged, with its final line break and groups, as a shell pipe
            // would pass it.
            const CliRun decoded = Cli(pipe.decode, coded.out);
            EXPECT_EQ(decoded.code, 0) << decoded.err;
            EXPECT_EQ(decoded.out, back);
        }
    }
}

// An empty input is the program's warning with exit code 1, named by the
// command, for every cipher; an input of one line break is an empty line.
TEST(CliCiphers, EmptyInputWarns) {
    const std::vector<std::string> adfgx = {"--square", "K", "--transposition", "AB"};
    const std::vector<std::vector<std::string>> commands = {{"caesar", "--shift", "3"},
                                                            {"caesar", "--shift", "3", "--decode"},
                                                            {"vigenere", "--key", "K"},
                                                            {"vigenere", "--key", "K", "--decode"},
                                                            {"enigma-machine"},
                                                            {"adfgx", "--square", "K", "--transposition", "AB"},
                                                            {"adfgvx", "--square", "K", "--transposition", "AB"}};
    for (const auto& args : commands) {
        for (const char* input : {"", "\n", "\r\n"}) {
            const CliRun r = Cli(args, input);
            SCOPED_TRACE(testing::Message() << args[0] << " [" << input << "]");
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "");
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. It ends before the wording differs: the Enigma's warning speaks of
            // enciphering, Caesar's says that the input must not be empty.
            EXPECT_EQ(r.err.rfind("lettrix-cli " + args[0] + ": Die Eingabeseite ", 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    EXPECT_EQ(Cli({"caesar", "--shift", "3"}, "").err, "lettrix-cli caesar: Die Eingabeseite darf nicht leer sein!\n");
    // With --raw a line break is a character like any other.
    EXPECT_EQ(Cli({"caesar", "--shift", "3", "--raw"}, "\r\n").out, "\r\n");
}

// The usage line shows an option the command cannot run without as
// required, not in brackets; every other option in brackets.
TEST(CliCiphers, UsageLinesShowRequiredOptionsAsRequired) {
    const CliRun overview = Cli({"--help"}, "");
    // The 10 is the length of "Commands:" with its line break. The listing is read up to the first
    // empty line, so a new command is covered without a change here.
    std::istringstream listing(overview.out.substr(overview.out.find("Commands:\n") + 10));
    int required = 0;
    for (std::string line; std::getline(listing, line) && !line.empty();) {
        // The name stands after an indent of two spaces and ends at the next space: in "  caesar "
        // that space is at 8, which leaves 6 characters.
        const std::string command = line.substr(2, line.find(' ', 2) - 2);
        const std::string help = Cli({command, "--help"}, "").out;
        const std::string usage = help.substr(0, help.find('\n'));
        // Without options: a usage error names the option it needs.
        const CliRun bare = Cli({command}, "TEXT");
        const std::size_t at = bare.err.find(": option --");
        if (bare.code == 2 && bare.err.find(" is required") != std::string::npos && at != std::string::npos) {
            ++required;
            // The 9 skips ": option ", so the name begins at its dashes: ": option --key is
            // required" gives "--key". An error names one option, so for a command that needs two
            // only that one is compared.
            const std::string option = bare.err.substr(at + 9, bare.err.find(' ', at + 9) - at - 9);
            // The spaces on both sides keep a longer option with the same beginning from matching.
            EXPECT_NE(usage.find(" " + option + " "), std::string::npos) << usage;
            EXPECT_EQ(usage.find("[" + option), std::string::npos) << usage;
        }
    }
    // Commands that run without options are passed over above. If the wording of the error
    // changed, all of them would be, and this count would notice.
    EXPECT_GE(required, 6);  // blocks, picture-names, caesar, vigenere, adfgx, adfgvx
    const std::string vigenere = Cli({"vigenere", "--help"}, "").out;
    EXPECT_EQ(vigenere.substr(0, vigenere.find('\n')),
              "usage: lettrix-cli vigenere --key KEY [--decode] [--raw] [FILE]");
}

TEST(CliCiphers, BadKeysAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each reason is a fragment of the message, enough to show that the intended check refused the
    // key. Several rows sit just past a limit: ring 27, or shift 26 where 25 works in the pipes
    // above. Empty entries are refused at the end of a list as well as in the middle.
    const Case cases[] = {
        {{"enigma-machine", "--rotors", "I,II,I"}, "Walze I ist zweimal"},
        {{"enigma-machine", "--rotors", "\xC3\x84,II,III"}, "Walze \"\xC3\x84\" gibt es"},
        {{"enigma-machine", "--rotors", "I,II,III,"}, "\"I,II,III,\" ist ein Eintrag leer"},
        {{"enigma-machine", "--rings", "01,,01"}, "\"01,,01\" ist ein Eintrag leer"},
        {{"enigma-machine", "--plugs", "ABC"}, "Steckerpaar \"ABC\" ist kein Paar aus zwei Buchstaben."},
        {{"enigma-machine", "--plugs", "AB C"}, "Steckerpaar \"C\" ist kein Paar"},
        {{"enigma-machine", "--plugs", "AB CA"}, "Buchstabe A ist zweimal gesteckt"},
        {{"enigma-machine", "--rings", "1,27,1"}, "\"27\""},
        {{"enigma-machine", "--model", "M3", "--reflector", "A"}, "Umkehrwalze A"},
        {{"enigma-machine", "--model", "M4", "--reflector", "A"}, "Umkehrwalze A"},
        {{"enigma-machine", "--rotors", "Beta,I,II"}, "Zusatzwalze Beta"},
        {{"enigma-machine", "--model", "M4", "--rotors", "I,II,III"}, "braucht 4 Walzen"},
        {{"enigma-machine", "--model", "M5"}, "--model"},
        {{"enigma-machine", "--start", "A1A"}, "Grundstellung"},
        {{"adfgvx", "--square", "!!", "--transposition", "K"}, "--square"},
        {{"adfgx", "--square", "KEY"}, "--transposition"},
        {{"vigenere", "--key", "le mon"}, "--key"},
        {{"vigenere"}, "--key"},
        {{"caesar", "--shift", "26"}, "--shift"},
    };
    for (const Case& c : cases) {
        // The input itself can be enciphered, so code 2 comes from the arguments.
        const CliRun r = Cli(c.args, "TEXT");
        EXPECT_EQ(r.code, 2) << c.reason;
        EXPECT_EQ(r.out, "") << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST(CliCiphers, LongInputStreamsAsOneMessage) {
    // Several reading blocks: the machine and the groups run on across them.
    std::mt19937 rng(7);
    // The 17 letters beyond three whole blocks make the text end inside a block. The fixed seed
    // gives the same text on each run.
    const Text text =
        test_support::RandomText(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3 * cli::BlockReader::kBlockSize + 17);
    const EnigmaKey key = RandomEnigmaKey(EnigmaModel::M4, 11);
    EnigmaMachine machine(key);
    Text expected;
    // Enciphered in one call, in groups of five to match the command's default.
    machine.Encipher(text, expected, 5);
    // Every part of the key goes back into the text form the options take; ring and start values
    // count from 0, so 0 becomes "A". --raw keeps the command from adding a final line break that
    // the expected text does not have.
    const CliRun r =
        Cli({"enigma-machine", "--raw", "--model", "M4", "--reflector", EnigmaReflectorName(key.reflector), "--rotors",
             std::string(EnigmaRotorName(key.rotors[0])) + "," + EnigmaRotorName(key.rotors[1]) + "," +
                 EnigmaRotorName(key.rotors[2]) + "," + EnigmaRotorName(key.rotors[3]),
             "--rings",
             std::string{static_cast<char>('A' + key.rings[0]), static_cast<char>('A' + key.rings[1]),
                         static_cast<char>('A' + key.rings[2]), static_cast<char>('A' + key.rings[3])},
             "--start",
             std::string{static_cast<char>('A' + key.positions[0]), static_cast<char>('A' + key.positions[1]),
                         static_cast<char>('A' + key.positions[2]), static_cast<char>('A' + key.positions[3])},
             "--plugs", EnigmaPlugText(key.plugs)},
            text);
    EXPECT_EQ(r.code, 0) << r.err;
    // Compared as a truth value, so that a failure does not print both long texts.
    EXPECT_TRUE(r.out == expected);
}

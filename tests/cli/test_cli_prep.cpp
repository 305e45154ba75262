// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

using lettrix::cli::RunCli;

namespace {

// Runs the clean, enigma and blocks commands in process through RunCli and compares exit code,
// standard output and standard error with literal expectations. RunWith passes a string as
// standard input and gathers the three results in a CliRun, so each test works on plain values.
// The table holds --raw conversions that must succeed without a message; the tests after it cover
// UTF-8 text, empty input, usage errors, a missing file and help. The exit codes expected are 0
// for success, 1 for empty input to clean or enigma, and 2 for wrong usage or a file that cannot
// be read.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Every call gets fresh streams, so no output of one run can leak into the next.
CliRun RunWith(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

struct RawCase {
    std::vector<std::string> args;
    std::string input;
    std::string output;
};

// Inputs are Windows-1252 bytes, so \xDF is one character; its literal is split because the "e"
// after it would be taken as another hex digit. No expected output ends in a line feed, and blocks
// puts spaces only between groups: ten letters in fives give one space, eleven give two.
const RawCase kRawCases[] = {
    {{"clean", "--raw"}, "Ja! Nein", "JANEIN"},
    {{"clean", "--raw", "--mode", "4"}, "Ja! Nein", "JAXNEIN"},
    {{"clean", "--raw", "--mode=8"}, "Ja! Nein", "IANEIN"},
    {{"clean", "--raw", "--mode", "6"}, "a1b 2c", "AEINS B ZWEI C"},
    {{"clean", "--raw", "--mode", "3"}, "Hallo Welt\r\nZweite Zeile", "HALLO/WELT ZWEITE/ZEILE"},
    {{"clean", "--raw", "--mode", "7"}, "A-B,C.D(E)F;G", "A,B,C.DEFG"},
    {{"clean", "--raw"},
     "Stra\xDF"
     "e",
     "STRASZE"},
    {{"clean", "--raw", "--ss"},
     "Stra\xDF"
     "e",
     "STRASSE"},
    {{"clean", "--raw"}, "!?", ""},
    {{"enigma", "--raw"}, "Wo bist du?", "WOXBISTXDUXFRAQX"},
    {{"enigma", "--raw"}, "Ich bin 17.", "IQXBINXEINSXSIEBENXXSTOPX"},
    {{"enigma", "--raw"}, "Zw\xF6lf 12:30 Uhr", "ZWOELFXEINSXZWOXXDOPPELPKTXDREIXNULLXUHR"},
    {{"enigma", "--raw"}, "Ja: nein; (gut)", "JAXDOPPELPKTXNEINXSEMIKOLONXXKLAMXGUTXKLAMX"},
    {{"enigma", "--raw"},
     "Gr\xFC\xDF"
     "e",
     "GRUESZE"},
    {{"enigma", "--raw"}, "A\r\nB", "AB"},
    {{"enigma", "--raw"}, "C-H", "CH"},
    {{"enigma", "--raw"}, "Hallo Welt!", "HALLOXWELT"},
    {{"enigma", "--raw"}, "\r\n!", ""},
    {{"blocks", "--raw", "--size", "5"}, "ABCDEFGHIJK", "ABCDE FGHIJ K"},
    {{"blocks", "--raw", "--size", "5"}, "ABCDEFGHIJ", "ABCDE FGHIJ"},
    {{"blocks", "--raw", "--size", "4"}, "ABCDEFGHI", "ABCD EFGH I"},
    {{"blocks", "--raw", "--size=3"}, "ABCDEFG", "ABC DEF G"},
    {{"blocks", "--raw", "--size", "2"}, "ABCDEFG", "AB CD EF G"},
    {{"blocks", "--raw", "--size", "2"}, "AB", "AB"},
    {{"blocks", "--raw", "--size", "2"}, "", ""},
};

}  // namespace

TEST(CliPrep, RawExamples) {
    for (const RawCase& c : kRawCases) {
        const CliRun r = RunWith(c.args, c.input);
        EXPECT_EQ(r.code, 0) << c.args[0] << " [" << c.input << "] " << r.err;
        EXPECT_EQ(r.out, c.output) << c.args[0] << " [" << c.input << "]";
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliPrep, Utf8InputAndOutput) {
    const CliRun e = RunWith({"enigma"}, "Zw\xC3\xB6lf 12:30 Uhr\nGr\xC3\xBC\xC3\x9F"
                                         "e\n");
    EXPECT_EQ(e.code, 0);
    // The line feed between the two input lines vanishes (UHR runs into GRUESZE); the one at the
    // end belongs to the text output, which --raw leaves out.
    EXPECT_EQ(e.out, "ZWOELFXEINSXZWOXXDOPPELPKTXDREIXNULLXUHRGRUESZE\n");
    const CliRun c = RunWith({"clean", "--mode", "7"}, "\xC3\xA4\xC3\xB6\xC3\xBC 12");
    EXPECT_EQ(c.code, 0);
    // The space after ZWEI stays in front of the line feed.
    EXPECT_EQ(c.out, "AEOEUE EINS ZWEI \n");
}

// Only input that is itself empty warns: in the table, "!?" cleans to nothing and still exits with
// 0, as does blocks on empty input.
TEST(CliPrep, EmptyInputWarns) {
    for (const char* command : {"clean", "enigma"}) {
        const CliRun r = RunWith({command, "--raw"}, "");
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, std::string("lettrix-cli ") + command + ": Die Eingabeseite darf nicht leer sein!\n")
            << command;
    }
}

TEST(CliPrep, UsageErrors) {
    // Sizes 1 and 6 lie just outside the 2 to 5 that the table shows working, and --mode and --ss
    // are refused by enigma though clean takes them.
    const std::vector<std::vector<std::string>> cases = {
        {"clean", "--mode", "9"},  {"clean", "--mode", "x"},  {"clean", "--mode", "-1"}, {"clean", "--bogus"},
        {"clean", "--mode"},       {"enigma", "--mode", "1"}, {"enigma", "--ss"},        {"blocks"},
        {"blocks", "--size", "1"}, {"blocks", "--size", "6"}, {"blocks", "--size", "x"}, {"blocks", "--size=4.5"},
        {"blocks", "--size"},
    };
    for (const auto& args : cases) {
        const CliRun r = RunWith(args, "ABC");
        // The modulo keeps the index valid for the lone {"blocks"}: 1 % 1 is 0, so the command is
        // printed twice.
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1 % args.size()];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST(CliPrep, MissingFileAndHelp) {
    for (const char* command : {"clean", "enigma", "blocks"}) {
        std::vector<std::string> args = {command, "/nonexistent/lettrix-input.txt"};
        // Without --size, blocks would exit with 2 for the missing option, and the missing file
        // would go untested.
        if (std::string(command) == "blocks") args.insert(args.begin() + 1, {"--size", "5"});
        const CliRun missing = RunWith(args, "");
        EXPECT_EQ(missing.code, 2) << command;
        EXPECT_NE(missing.err, "") << command;

        // Help wins over the other checks: blocks needs no --size here, and the empty input gives
        // no warning.
        const CliRun help = RunWith({command, "--help"}, "");
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_NE(help.out.find(std::string("lettrix-cli ") + command), std::string::npos);
    }
    const CliRun overview = RunWith({"--help"}, "");
    EXPECT_EQ(overview.code, 0);
    for (const char* command : {"clean", "enigma", "blocks"})
        EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos);
}

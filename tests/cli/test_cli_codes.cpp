// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "cli/io.h"
#include "core/codes/ascii_codes.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"

using namespace lettrix;

namespace {

// Runs the encoder and decoder commands on small texts and on long generated ones and compares the
// exit code, standard output and standard error with exact strings. Raw adds --raw, where input
// and output are plain bytes and a command with two results puts a NUL between them; without it,
// text goes in and out as UTF-8 and each result ends with LF. Fixed tables pin single conversions,
// encoders are piped into their decoders, and inputs longer than one read block are compared with
// results worked out for the whole text. The tests share no state, so their order does not matter.
CliRun Raw(const std::string& command, const std::string& input) { return Cli({command, "--raw"}, input); }

}  // namespace

TEST(CliCodes, RawOutputsAreTheBytes) {
    struct Case {
        const char* command;
        // Input and output are std::string because both may hold bytes a C string cannot carry:
        // with a const char* the expected text would end at its first NUL.
        std::string input;
        std::string output;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"polybius5", "ABCIJ", "11 12 13 24 24 "},
        {"polybius6", "AB1", "11 12 54 "},
        {"polybius5-decode", "11 12 24", "A B I oder J "},
        {"polybius6-decode", "53 66", "0 9 "},
        {"spell", "AC", "ALPHA CHARLIE \0ANTON C\xC4SAR "s},
        {"ccitt2", "HALLO WELT", "00101 11000 01001 01001 00011 00100 11001 10000 01001 00001 "},
        {"ccitt2-mirrored", "A ", "00011 00100 "},
        {"ccitt1", "A1", "00100 00100 "},
        {"ascii", "A\xC4\r\n",
         "65 196 13 10 \0"
         "41 C4 0D 0A "s},
        {"binary", "A\r", "01000001 00001101 "},
        {"binary-decode", "01000001 00000000 01000010",
         "AB\0"
         "65 0 66 "s},
        {"decimal-decode", "65 66\r\n196",
         "AB\xC4\0"
         "65 66 196 "s},
        {"ascii", "", "\0"s},
        {"polybius6", "", ""},
    };
    for (const auto& c : cases) {
        const CliRun r = Raw(c.command, c.input);
        // Empty input is a success for the encoders, 0 even when nothing is written; the decoders
        // answer it with 1.
        EXPECT_EQ(r.code, 0) << c.command;
        EXPECT_EQ(r.out, c.output) << c.command;
        // A character without a code would leave the exit code at 0 and show only here, so the
        // empty string also proves that nothing was skipped.
        EXPECT_EQ(r.err, "") << c.command;
    }
}

TEST(CliCodes, DefaultModeIsUtf8WithCrLfLineBreaks) {
    // "Ä" in UTF-8 becomes byte 196; LF becomes CR LF, so the first pair is
    // followed by CR and does not count.
    CliRun r = Cli({"ascii"}, "\xC3\x84\n");
    EXPECT_EQ(r.code, 0);
    // The two results are separated by LF instead of the NUL of --raw. The input's own line break
    // appears as two codes, 13 10 and 0D 0A, in each list.
    EXPECT_EQ(r.out, "196 13 10 \nC4 0D 0A \n");
    r = Cli({"polybius5-decode"}, "11\n12");
    // Only 12 is decoded: it stands at the end of the input, which closes a pair just as a space
    // does.
    EXPECT_EQ(r.out, "B \n");
    r = Cli({"spell"}, "C");
    EXPECT_EQ(r.out, "CHARLIE \nC\xC3\x84SAR \n");
    r = Cli({"decimal-decode"}, "196 65");
    // The literal is split after \x84 because a hex escape takes in every hex digit that follows,
    // and the A would become part of it.
    EXPECT_EQ(r.out, "\xC3\x84"
                     "A\n196 65 \n");
}

// Without --raw the results have LF line ends, and every encoder piped into
// its decoder gives the text back exactly, with one newline.
TEST(CliCodes, PipesGiveTheTextBackWithOneNewline) {
    struct Pipe {
        // The teleprinter encoders need --figures here: without it CCITT-2 skips digits, and
        // CCITT-1 writes 1 with the same group as A, so the text could not come back.
        std::vector<std::string> encoder;
        std::string decoder;
        std::vector<std::string> texts;  // besides the common ones
    };
    // Lower case, double spaces, spaces before a line break and several breaks at the end are the
    // places where a round trip could lose something.
    const std::vector<std::string> common = {"SOS", "SOS\n", "Sos  ", "  zwei  Leer \n", "A \n \nB  \n\n"};
    const std::string lines = "ZWEI ZEILEN\nMIT 12 (UND 3)\n\n";
    const Pipe pipes[] = {
        {{"morse"}, "morse-decode", {lines}},
        {{"braille"}, "braille-decode", {lines}},
        {{"braille", "--unicode"}, "braille-decode", {lines}},
        {{"ccitt2", "--figures"}, "ccitt2-decode", {lines}},
        {{"ccitt2-mirrored", "--figures"}, "ccitt2-mirrored-decode", {lines}},
        {{"ccitt1", "--figures"}, "ccitt1-decode", {"A1 B  C23 "}},
    };
    for (const Pipe& pipe : pipes) {
        // A copy, because the common texts are added to it and the table is const.
        std::vector<std::string> texts = pipe.texts;
        // CCITT-1 has no line breaks, so its texts are one line each.
        for (const std::string& t : common)
            if (pipe.decoder != "ccitt1-decode" || t.find('\n') == std::string::npos) texts.push_back(t);
        for (const std::string& text : texts) {
            const CliRun coded = Cli(pipe.encoder, text);
            // ASSERT ends the test here, since decoding the output of a failed encoder would only
            // add misleading failures.
            ASSERT_EQ(coded.code, 0) << pipe.encoder[0];
            EXPECT_EQ(coded.out.find('\r'), std::string::npos) << pipe.encoder[0];
            const CliRun back = Cli({pipe.decoder}, coded.out);
            std::string expected = text;
            // The codes have no case, so the text comes back in capitals. The cast to unsigned
            // char is needed because toupper is undefined for negative values other than EOF.
            for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            while (!expected.empty() && expected.back() == '\n') expected.pop_back();
            // All line breaks at the end of the input shrink to one, while those inside and the
            // spaces before them stay: "A \n \nB  \n\n" comes back as "A \n \nB  \n".
            EXPECT_EQ(back.out, expected + "\n") << pipe.encoder[0] << " " << text;
            EXPECT_EQ(back.err, "") << pipe.encoder[0];
        }
    }
    const CliRun spelled = Cli({"spell", "--german", "din5009"}, "K\xC3\xB6ln\n");
    // spell writes the international line first and the German one second. Only the part after the
    // first LF goes to the decoder; with both lines the word would be decoded twice.
    EXPECT_EQ(Cli({"spell-decode"}, spelled.out.substr(spelled.out.find('\n') + 1)).out, "K\xC3\x96LN\n");
}

// The spelling of DIN 5009 of 1983 carries a letter group across the
// blocks the input is read in: cut after S, after SC, and after C.
TEST(CliCodes, SpellingCarriesLetterGroupsAcrossBlocks) {
    for (const auto& [before, group, word] :
         {std::tuple{1, "SCH", "SCHULE "}, std::tuple{2, "SCH", "SCHULE "}, std::tuple{1, "CH", "CHARLOTTE "}}) {
        // The block is filled up to `before` bytes short of its end, so with 1 the S is the
        // block's last byte and CH opens the next one; with 2 the cut falls between SC and H. The
        // final "a" shows that normal spelling resumes after the group.
        const std::string input = std::string(cli::BlockReader::kBlockSize - before, 'a') + group + "a";
        const CliRun r = Cli({"spell", "--raw", "--german", "din5009"}, input);
        // The German spelling follows the NUL that ends the international one.
        const std::size_t german = r.out.find('\0') + 1;
        EXPECT_EQ(r.out.substr(german, 6), "ANTON ");
        EXPECT_EQ(r.out.substr(r.out.size() - std::string(word).size() - 6), std::string(word) + "ANTON ") << group;
        // Each "a" becomes "ANTON ", six bytes, and the group becomes one word. A group spelled
        // letter by letter, or a letter lost or doubled at the cut, changes this sum even where
        // the end of the output looks right.
        EXPECT_EQ(r.out.size() - german, 6 * (input.size() - std::string(group).size()) + std::string(word).size());
    }
}

TEST(CliCodes, DecodersWarnWhenNothingIsDecoded) {
    struct Case {
        const char* command;
        const char* input;
        const char* warning;  // UTF-8
    };
    // Each input comes close to a code: 16 and 77 lie outside the five-wide square, 0100000 has
    // seven digits instead of eight, and 256 does not fit a byte. Input that gives nothing but
    // zero bytes counts as not decoded too.
    const Case cases[] = {
        {"polybius5-decode", "16 77 Hallo", "Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen Polybius-Code!\n"},
        {"polybius6-decode", "", "Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen Polybius-Code!\n"},
        {"binary-decode", "00000000", "Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen Bin\xC3\xA4r-Code!\n"},
        {"binary-decode", "0100000", "Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen Bin\xC3\xA4r-Code!\n"},
        {"decimal-decode", "0 256", "Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen ASCII-Dezimal-Code!\n"},
    };
    for (const auto& c : cases) {
        for (bool raw : {false, true}) {
            const CliRun r = raw ? Raw(c.command, c.input) : Cli({c.command}, c.input);
            EXPECT_EQ(r.code, 1) << c.command;
            // Without --raw there is not even the closing LF, so a failed decoder leaves its
            // output empty.
            EXPECT_EQ(r.out, "") << c.command;
            // The warning is UTF-8 in both modes; --raw changes the result, not the messages.
            EXPECT_EQ(r.err, std::string("lettrix-cli ") + c.command + ": " + c.warning) << c.command;
        }
    }
}

TEST(CliCodes, EveryCommandIsListedAndDescribed) {
    const CliRun overview = Cli({"--help"}, "");
    for (const char* name : {"polybius5", "polybius6", "polybius5-decode", "polybius6-decode", "spell", "ccitt2",
                             "ccitt2-mirrored", "ccitt1", "ascii", "binary", "binary-decode", "decimal-decode"}) {
        // The spaces on both sides make this a whole-word search: "polybius5" must not be found
        // inside "polybius5-decode".
        EXPECT_NE(overview.out.find(std::string("  ") + name + " "), std::string::npos) << name;
        const CliRun help = Cli({name, "--help"}, "");
        EXPECT_EQ(help.code, 0) << name;
        // rfind with position 0 can match only at the start, so the usage line has to come first.
        EXPECT_EQ(help.out.rfind(std::string("usage: lettrix-cli ") + name + " ", 0), 0u) << name;
        EXPECT_NE(help.out.find("[--raw] [FILE]\n"), std::string::npos) << name;
        // An option the command does not know is a usage error, 2, kept apart from the 1 of a
        // decoder that finds nothing.
        EXPECT_EQ(Cli({name, "--mode", "1"}, "A").code, 2) << name;
    }
}

// The per-character commands are converted and written block by block: across
// block boundaries the output equals the conversion of the whole input.
TEST(CliCodes, StreamedOutputEqualsTheWholeConversion) {
    std::string input;
    // The fixed start value gives the same bytes in every run, so a failure can be repeated.
    unsigned state = 12345;
    for (int i = 0; i < 2500000; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods; the lowest one merely alternates.
        input.push_back(static_cast<char>(state >> 24));
    }
    const TwoTexts spelled = SpellText(input, input.size());
    const TwoTexts listed = AsciiListing(input, input.size());
    // Only the output is compared here. Random bytes include characters without a code, which
    // these commands report on standard error.
    EXPECT_EQ(Raw("binary", input).out, EncodeBinary(input));
    EXPECT_EQ(Raw("ccitt1", input).out, EncodeTeleprinter(input, input.size(), TeleprinterCode::Ccitt1));
    EXPECT_EQ(Raw("spell", input).out, spelled.first + '\0' + spelled.second);
    EXPECT_EQ(Raw("ascii", input).out, listed.first + '\0' + listed.second);
}

// The decoders of written codes and the Morse and Braille encoders: bytes in
// --raw, UTF-8 otherwise, the warning when nothing decodes, the note on
// unknown tokens, and --unicode.
TEST(CliCodes, WrittenCodesBothWays) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        // 0 also when characters were skipped or stand in brackets, 1 when a decoder found
        // nothing, 2 when the options are refused.
        int code;
        std::string out;
        // The count takes every occurrence, the list names each character once: "a~b", a euro
        // sign, "~" and a tab give 4 characters but three names. A line break is named last
        // wherever it stood, and the German wording changes between one and several.
        std::string err;
    };
    // Some rows depend on shift signs. In CCITT-2, 11011 switches to figures and 11111 back to
    // letters, so "1984", CR, LF and S take nine groups. In Braille, 3456 announces a number; in
    // "1A" a cell with dot 6 alone parts the digit from the letter, because 1 and A share the cell
    // with dot 1. "St" takes a single cell in "Straße", while --letters spells "Schule" in six.
    const Case cases[] = {
        {{"morse", "--raw"}, "Sos 1\r\n", 0, "... --- ... / .---- \r\n", ""},
        {{"morse-decode"},
         "\xC2\xB7\xC2\xB7\xC2\xB7 _ \xE2\x80\x93 / ...---...",
         0,
         "STT [...---...]\n",
         "lettrix-cli morse-decode: 1 Zeichen ist unbekannt und steht in eckigen Klammern in der Ausgabe.\n"},
        {{"morse-decode", "--raw"},
         "Hallo",
         1,
         "",
         "lettrix-cli morse-decode: Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen MORSE-Code!\n"},
        {{"braille", "--raw"}, "Ab 1;", 0, "1 12 / 3456 1 23 ", ""},
        {{"braille", "--unicode"}, "Ab 1", 0, "\xE2\xA0\x81\xE2\xA0\x83\xE2\xA0\x80\xE2\xA0\xBC\xE2\xA0\x81\n", ""},
        {{"braille", "--unicode", "--raw"},
         "A",
         2,
         "",
         "lettrix-cli braille: --unicode writes UTF-8 and cannot go with --raw\n"},
        {{"braille-decode"}, "\xE2\xA0\x81\xE2\xA0\x83 \xE2\xA0\xBC\xE2\xA0\x81", 0, "AB 1\n", ""},
        {{"braille-decode"}, "1 12 / 3456 1", 0, "AB 1\n", ""},
        {{"braille-decode", "--raw"},
         "0",
         1,
         "",
         "lettrix-cli braille-decode: Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keine Braille-Schrift!\n"},
        {{"ccitt2-decode", "--raw"}, "00101 11000\r\n00100", 0, "HA\r\n ", ""},
        {{"ccitt2-mirrored-decode", "--raw"}, "10100 00011", 0, "HA", ""},
        {{"ccitt1-decode", "--raw"},
         "00100 00100 11111111",
         0,
         "AA[11111111]",
         "lettrix-cli ccitt1-decode: 1 Gruppe ist unbekannt und steht in eckigen Klammern in der Ausgabe.\n"},
        {{"ccitt1-decode", "--raw"},
         "",
         1,
         "",
         "lettrix-cli ccitt1-decode: Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keinen Fernschreib-Code!\n"},
        {{"spell-decode"},
         "Alpha, C\xC3\xA4sar\nbravo charly bravoo\n",
         0,
         "AC\nB[charly][bravoo]\n",
         "lettrix-cli spell-decode: 2 W\xC3\xB6rter sind unbekannt und stehen in eckigen Klammern in der Ausgabe.\n"},
        // The standard signs, words and groups.
        {{"morse"}, "3+4=7? Ja:", 0, "...-- .-.-. ....- -...- --... ..--.. / .--- .- ---... \n", ""},
        {{"morse-decode"},
         ".-.- ---- ...-.- ........\n",
         0,
         "\xC3\x84"
         "CH<SK><HH>\n",
         ""},
        {{"braille", "--unicode"},
         "K\xC3\xB6ln Stra\xC3\x9F"
         "e 1A",
         0,
         "\xE2\xA0\x85\xE2\xA0\xAA\xE2\xA0\x87\xE2\xA0\x9D\xE2\xA0\x80\xE2\xA0\xBE\xE2\xA0\x97\xE2\xA0\x81\xE2\xA0\xAE"
         "\xE2\xA0\x91\xE2\xA0\x80\xE2\xA0\xBC\xE2\xA0\x81\xE2\xA0\xA0\xE2\xA0\x81\n",
         ""},
        {{"braille", "--letters"}, "Schule", 0, "234 14 125 136 123 15 \n", ""},
        {{"braille-decode"}, "\xE2\xA0\xBC\xE2\xA0\x81\xE2\xA0\x83\n", 0, "12\n", ""},
        {{"ccitt2-decode"}, "11011 11101 00011 01100 01010 00010 01000 11111 10100\n", 0, "1984\nS\n", ""},
        {{"ccitt2", "--figures"}, "a1\n", 0, "11000 11011 11101 00010 01000 \n", ""},
        {{"ccitt1", "--figures"}, "A1 B", 0, "00100 01000 00100 01000 10000 01001 \n", ""},
        {{"spell", "--international", "icao", "--german", "din5009-2022"},
         "J\xC3\xA4",
         0,
         "JULIETT \nJENA UMLAUT AACHEN \n",
         "lettrix-cli spell: 1 Zeichen hat keinen Code und wurde \xC3\xBC"
         "bersprungen: \"\xC3\xA4\"\n"},
        {{"spell", "--german", "din5009"},
         "\xC3\x9F",
         0,
         "\nESZETT \n",
         "lettrix-cli spell: 1 Zeichen hat keinen Code und wurde \xC3\xBC"
         "bersprungen: \"\xC3\x9F\"\n"},
        {{"spell", "--german", "din1983"},
         "A",
         2,
         "",
         "lettrix-cli spell: option --german needs classic, din5009 or din5009-2022, not 'din1983'\n"},
        {{"spell-decode"}, "ALFA Julius Umlaut Unna Schule Zwickau\n", 0, "AJ\xC3\x9CSCHZ\n", ""},
        // Characters without a code are named on standard error; exit code 0.
        {{"morse"},
         "a~b\xE2\x82\xAC~\t",
         0,
         ".- -... \n",
         "lettrix-cli morse: 4 Zeichen haben keinen Code und wurden \xC3\xBC"
         "bersprungen: \"~\" \"\xE2\x82\xAC\" U+0009\n"},
        {{"ccitt2"},
         "A1",
         0,
         "11000 \n",
         "lettrix-cli ccitt2: 1 Zeichen hat keinen Code und wurde \xC3\xBC"
         "bersprungen: \"1\"\n"},
        {{"braille", "--raw"},
         "A#",
         0,
         "1 ",
         "lettrix-cli braille: 1 Zeichen hat keinen Code und wurde \xC3\xBC"
         "bersprungen: \"#\"\n"},
        // Spaces and line breaks (one for CR LF, as typed) are named too, and
        // so are the characters without a Windows-1252 byte: left out, not '?'.
        {{"polybius5"},
         "ab 1!",
         0,
         "\n",
         "lettrix-cli polybius5: 5 Zeichen haben keinen Code und wurden \xC3\xBC"
         "bersprungen: \"a\" \"b\" \" \" \"1\" \"!\"\n"},
        {{"polybius6"},
         "Z9z",
         0,
         "52 66 \n",
         "lettrix-cli polybius6: 1 Zeichen hat keinen Code und wurde \xC3\xBC"
         "bersprungen: \"z\"\n"},
        {{"ccitt2"},
         "Ab 1\nc2",
         0,
         "11000 00100 \n",
         "lettrix-cli ccitt2: 5 Zeichen haben keinen Code und wurden \xC3\xBC"
         "bersprungen: \"b\" \"1\" \"c\" \"2\" Zeilenumbruch\n"},
        {{"spell"},
         "A B\r\n",
         0,
         "ALPHA BETA \nANTON BERTA \n",
         "lettrix-cli spell: 2 Zeichen haben keinen Code und wurden \xC3\xBC"
         "bersprungen: \" \" Zeilenumbruch\n"},
        {{"morse"},
         "\xCE\xA9"
         "E\xE1\xBA\x9E\xF0\x9F\x98\x80\xCE\xA9?",
         0,
         ". ...--.. ..--.. \n",
         "lettrix-cli morse: 3 Zeichen haben keinen Code und wurden \xC3\xBC"
         "bersprungen: U+03A9 U+1F600 (nicht in Windows-1252)\n"},
        // A decoder reads such a character as '?', kept in brackets.
        {{"morse-decode"},
         "... \xCE\xA9",
         0,
         "S[?]\n",
         "lettrix-cli morse-decode: 1 Zeichen ist unbekannt und steht in eckigen Klammern in der Ausgabe.\n"},
        {{"ascii", "--hex"},
         "\xCE\xA9",
         0,
         "3F \n",
         "lettrix-cli ascii: 1 Zeichen ist nicht in Windows-1252 und wurde als \"?\" gelesen: U+03A9\n"},
        {{"spell-decode", "--raw"},
         "HALLO",
         1,
         "",
         "lettrix-cli spell-decode: Die Eingabeseite enth\xC3\xA4lt wahrscheinlich keine Buchstabier-Alphabete!\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args, c.input);
        // The input is part of the message because many rows share a command, and its name alone
        // would not tell which one failed.
        EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.input;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.input;
        EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.input;
    }
}

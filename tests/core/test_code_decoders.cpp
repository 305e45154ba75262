// SPDX-License-Identifier: GPL-3.0-or-later
// The decoders of written codes (teleprinter groups, spelling words, Morse,
// Braille dots) and the Morse and Braille encoders: examples, a literal slow
// oracle for each decoder compared on seeded random texts, and the round
// trips over each code's alphabet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "core/codes/braille.h"
#include "core/codes/code_table.h"
#include "core/codes/morse.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "test_support.h"

using namespace lettrix;
using test_support::RandomText;

namespace {

constexpr TeleprinterCode kCodes[] = {TeleprinterCode::Ccitt2, TeleprinterCode::Ccitt2Mirrored,
                                      TeleprinterCode::Ccitt1};

// ---- Oracles: cut at the separators, then find the token by trying every
// character's code in turn.

struct Token {
    Text text;
    bool lineBreak = false;
};

std::vector<Token> Tokens(TextView text, TextView separators) {
    std::vector<Token> tokens;
    Text current;
    for (char c : text) {
        const bool lineBreak = c == '\r' || c == '\n';
        if (lineBreak || separators.find(c) != TextView::npos) {
            if (!current.empty()) tokens.push_back({current});
            current.clear();
            if (lineBreak) tokens.push_back({Text(1, c), true});
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) tokens.push_back({current});
    return tokens;
}

// Decodes token by token: find(token) gives its character or nothing, and
// a token without one is kept between brackets.
template <class Find>
DecodedText SlowDecode(TextView text, TextView separators, Find find) {
    DecodedText out;
    for (const Token& t : Tokens(text, separators)) {
        if (t.lineBreak) {
            out.text += t.text;
            continue;
        }
        if (const std::optional<char> found = find(t.text)) {
            out.text.push_back(*found);
            ++out.known;
        } else {
            out.text += "[" + t.text + "]";
            ++out.unknown;
        }
    }
    return out;
}

// The text without its trailing spaces, tabs and line breaks, literally.
Text Trimmed(TextView text) {
    Text t(text);
    while (!t.empty() && TextView(" \t\r\n").find(t.back()) != TextView::npos) t.pop_back();
    return t;
}

// The text without the line breaks at its end (a space at the end is
// written as a sign and comes back).
Text WithoutFinalBreaks(TextView text) {
    Text t(text);
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
    return t;
}

// ITA2 and CCITT-1 with their shifts, group by group: each group is looked up
// by trying every character of the current case.
DecodedText SlowTeleprinter(TextView text, TeleprinterCode code) {
    DecodedText out;
    bool figures = false, afterCr = false;
    for (const Token& t : Tokens(Trimmed(text), " \t")) {
        if (t.lineBreak) {
            out.text += t.text;
            afterCr = false;
            continue;
        }
        Text group = t.text;  // in the CCITT-2 order of the units
        if (code == TeleprinterCode::Ccitt2Mirrored) group = Text(group.rbegin(), group.rend());
        const bool wasCr = afterCr;
        afterCr = false;
        std::optional<Text> reading;
        bool control = true;
        if (code == TeleprinterCode::Ccitt1 && group == "10000") {
            if (figures)
                figures = false;
            else
                reading = " ";
        } else if (code == TeleprinterCode::Ccitt1 && group == "01000") {
            if (!figures)
                figures = true;
            else
                reading = " ";
        } else if (code != TeleprinterCode::Ccitt1 && group == "11111") {
            figures = false;
        } else if (code != TeleprinterCode::Ccitt1 && group == "11011") {
            figures = true;
        } else if (code != TeleprinterCode::Ccitt1 && (group == "00010" || group == "01000")) {
            if (!wasCr) reading = "\r\n";
            afterCr = group == "00010";
        } else if (code != TeleprinterCode::Ccitt1 && group == "00000") {
            reading = "";
        } else {
            control = false;
            const TextView set =
                figures ? TextView("0123456789-?:().,'=/+ \x07") : TextView("ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
            for (char c : set) {
                const TextView g = figures && c != ' ' ? TeleprinterFigureGroup(code, c) : TeleprinterGroup(code, c);
                if (!reading && !g.empty() && g == t.text) reading = c == '\x07' ? Text("<BELL>") : Text(1, c);
            }
            if (!reading && figures && code != TeleprinterCode::Ccitt1 && group == "10010") reading = "<WRU>";
        }
        if (reading || control) {
            out.text += reading.value_or("");
            ++out.known;
        } else {
            out.text += "[" + t.text + "]";
            ++out.unknown;
        }
    }
    // CR and LF groups at the very end add no line.
    while (out.text.size() >= 2 && out.text.substr(out.text.size() - 2) == "\r\n") out.text.resize(out.text.size() - 2);
    return out;
}

Text Upper(TextView word) {
    Text u;
    for (char c : word) {
        const auto b = static_cast<unsigned char>(c);
        u.push_back((b >= 'a' && b <= 'z') || (b >= 0xE0 && b != 0xF7 && b != 0xFF) ? static_cast<char>(b - 32) : c);
    }
    return u;
}

// Every word of every list, tried in turn; UMLAUT waits for its city.
DecodedText SlowSpelling(TextView text) {
    const SpellingList lists[] = {SpellingList::ProgramInternational, SpellingList::ProgramGerman, SpellingList::Icao,
                                  SpellingList::Din5009, SpellingList::Din5009of2022};
    const std::pair<TextView, TextView> further[] = {{"ALPHA", "A"},  {"JULIET", "J"},     {"XRAY", "X"},
                                                     {"WHISKY", "W"}, {"CHARLOTTE", "CH"}, {"SCHULE", "SCH"}};
    // A word as typed without umlauts: AE for \xC4 ..., SS for \xDF.
    auto plain = [](TextView word) {
        Text p;
        for (char c : word)
            p += c == '\xC4' ? "AE" : c == '\xD6' ? "OE" : c == '\xDC' ? "UE" : c == '\xDF' ? "SS" : Text(1, c);
        return p;
    };
    auto find = [&](const Text& token) -> std::optional<Text> {
        for (SpellingList list : lists)
            for (char c : TextView("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC\xDF"))
                if (Upper(token) + " " == SpellingWordIn(list, c) ||
                    Upper(token) + " " == plain(SpellingWordIn(list, c)))
                    return Text(1, c);
        for (const auto& [word, letters] : further)
            if (Upper(token) == word) return Text(letters);
        return std::nullopt;
    };
    DecodedText out;
    std::optional<Text> umlaut;
    Text breaks;  // between UMLAUT and its city
    auto flush = [&] {
        if (umlaut) {
            out.text += "[" + *umlaut + "]";
            ++out.unknown;
        }
        umlaut.reset();
        out.text += breaks;
        breaks.clear();
    };
    for (const Token& t : Tokens(Trimmed(text), " \t,")) {
        if (t.lineBreak) {
            if (umlaut)
                breaks += t.text;
            else
                out.text += t.text;
            continue;
        }
        std::optional<Text> found = find(t.text);
        if (!found && Upper(t.text).rfind("UMLAUT-", 0) == 0) {
            const std::optional<Text> city = find(t.text.substr(7));
            flush();
            if (city && (*city == "A" || *city == "O" || *city == "U")) {
                out.text += *city == "A" ? "\xC4" : *city == "O" ? "\xD6" : "\xDC";
                ++out.known;
                continue;
            }
        }
        if (umlaut && found && (*found == "A" || *found == "O" || *found == "U")) {
            out.text += *found == "A" ? "\xC4" : *found == "O" ? "\xD6" : "\xDC";
            ++out.known;
            umlaut.reset();
            flush();
            continue;
        }
        flush();
        if (found) {
            out.text += *found;
            ++out.known;
        } else if (Upper(t.text) == "UMLAUT") {
            umlaut = t.text;
        } else {
            out.text += "[" + t.text + "]";
            ++out.unknown;
        }
    }
    flush();
    return out;
}

// Morse: every byte's sign tried in turn, then the signs that read as more
// than one character.
DecodedText SlowMorse(TextView text) {
    const std::pair<TextView, TextView> readings[] = {{"----", "CH"},    {"...-.-", "<SK>"}, {"-.-.-", "<KA>"},
                                                      {"...-.", "<VE>"}, {".-...", "<AS>"},  {"........", "<HH>"}};
    DecodedText out;
    for (const Token& t : Tokens(Trimmed(text), " \t")) {
        if (t.lineBreak) {
            out.text += t.text;
            continue;
        }
        Text plain;
        for (char c : t.text) plain += (c == '\xB7') ? '.' : (c == '_' || c == '\x96') ? '-' : c;
        std::optional<Text> found;
        if (t.text == "/") found = " ";
        for (int b = 0; b < 256; ++b)
            if (!found && !MorseSign(static_cast<char>(b)).empty() && MorseSign(static_cast<char>(b)) == plain)
                found = Text(1, static_cast<char>(b));
        for (const auto& [sign, reading] : readings)
            if (!found && sign == plain) found = Text(reading);
        if (found) {
            out.text += *found;
            ++out.known;
        } else {
            out.text += "[" + t.text + "]";
            ++out.unknown;
        }
    }
    return out;
}

// German Braille written literally: the groups tried by name at every
// position, the number kept by a flag.
Text SlowBrailleDots(TextView text, bool groups) {
    const TextView groupNames[] = {"SCH", "AU", "EU", "EI", "\xC4U", "IE", "CH", "ST"};
    const TextView groupCells[] = {"156", "16", "126", "146", "34", "346", "1456", "23456"};
    auto dots = [](std::uint8_t cell) {
        Text d;
        for (int i = 0; i < 6; ++i)
            if (cell & (1u << i)) d.push_back(static_cast<char>('1' + i));
        return d + " ";
    };
    const TextView aToJ[] = {"1 ", "12 ", "14 ", "145 ", "15 ", "124 ", "1245 ", "125 ", "24 ", "245 "};
    Text out;
    bool number = false, quoteOpen = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        Text cell;
        std::size_t length = 1;
        if (c >= '0' && c <= '9') {
            if (!number) out += "3456 ";
            out += aToJ[c == '0' ? 9 : c - '1'];
            number = true;
            ++i;
            continue;
        }
        if (number && (c == '.' || c == ',')) {
            out += c == '.' ? "3 " : "2 ";
            ++i;
            continue;
        }
        for (std::size_t g = 0; groups && cell.empty() && g < std::size(groupNames); ++g)
            if (Upper(text.substr(i, groupNames[g].size())) == groupNames[g]) {
                cell = Text(groupCells[g]) + " ";
                length = groupNames[g].size();
            }
        if (cell.empty() && c == '"') {
            cell = quoteOpen ? "356 " : "236 ";
            quoteOpen = !quoteOpen;
        }
        if (cell.empty() && c == '/') cell = "5 2 ";
        if (cell.empty() && BrailleCell(c) != 0) cell = dots(BrailleCell(c));
        if (cell.empty() && c != ' ' && c != '\r' && c != '\n') {
            ++i;  // a character without a sign leaves no trace
            continue;
        }
        if (number && std::find(std::begin(aToJ), std::end(aToJ), cell) != std::end(aToJ)) out += "6 ";
        number = false;
        out += cell;
        if (c == ' ') out += "/ ";
        if (c == '\r' || c == '\n') out += c;
        i += length;
    }
    return out;
}

}  // namespace

// ---- Teleprinter

TEST(TeleprinterDecode, Examples) {
    struct Case {
        TeleprinterCode code;
        TextView input;
        TextView text;
        std::size_t unknown;
    };
    const Case cases[] = {
        {TeleprinterCode::Ccitt2, "00101 11000 01001 01001 00011 00100 11001 10000 01001 00001 ", "HALLO WELT", 0},
        {TeleprinterCode::Ccitt2Mirrored, "10100 00011\r\n10010", "HA\r\nL", 0},
        // CCITT-1: the digits' groups are letters in the letters case.
        {TeleprinterCode::Ccitt1, "00100 01001 10000 0010", "AB [0010]", 1},
        // The figure blank goes to the figures case, the letter blank back;
        // the blank of the current case is a space.
        {TeleprinterCode::Ccitt1, "00100 01000 00100 01000 00010 10000 01001", "A1 2B", 0},
        {TeleprinterCode::Ccitt2, "\t11000\t\t110001 1100x", "A[110001][1100x]", 2},
        {TeleprinterCode::Ccitt2, "", "", 0},
        // ITA2 traffic with shifts (ITU-T S.1): FIGS 1 9 8 4, LTRS, the
        // figures case's marks, WRU and the bell; F G H have no figure.
        {TeleprinterCode::Ccitt2, "11011 11101 00011 01100 01010", "1984", 0},
        {TeleprinterCode::Ccitt2, "10100 11011 00100 11000 10011 01110 11110 01001 00111 00110 10100 01111 10111 10001",
         "S -?:().,'=/+", 0},
        {TeleprinterCode::Ccitt2, "11011 10010 11010 10110 11111 10110", "<WRU><BELL>[10110]F", 1},
        // CR, LF and CR LF are one line break each; CR CR LF too; NUL is nothing.
        {TeleprinterCode::Ccitt2, "11000 00010 01000 10011 01000 01110 00010 00010 01000 00000 10010",
         "A\r\nB\r\nC\r\nD", 0},
        {TeleprinterCode::Ccitt2Mirrored, "11011 10111 01000 00010 11111 00011", "1\r\nA", 0},
    };
    for (const Case& c : cases) {
        const DecodedText d = DecodeTeleprinter(c.input, c.code);
        EXPECT_EQ(d.text, c.text) << c.input;
        EXPECT_EQ(d.unknown, c.unknown) << c.input;
        EXPECT_EQ(d.text, SlowTeleprinter(c.input, c.code).text) << c.input;
    }
}

TEST(TeleprinterDecode, MatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(20261215);
    for (TeleprinterCode code : kCodes) {
        for (int round = 0; round < 300; ++round) {
            // Groups (shifts and line breaks among them), broken groups and separators.
            const Text noise = RandomText(rng, "01 \r\n\t0101x", 1 + rng() % 80) +
                               (round % 3 == 0 ? RandomText(rng, "0011011 11111 00010 01000 ", 30) : Text());
            const DecodedText fast = DecodeTeleprinter(noise, code), slow = SlowTeleprinter(noise, code);
            ASSERT_EQ(fast.text, slow.text) << noise;
            ASSERT_EQ(fast.known, slow.known);
            ASSERT_EQ(fast.unknown, slow.unknown);
            const TextView alphabet = code == TeleprinterCode::Ccitt1 ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789"
                                                                      : "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
            const Text text = RandomText(rng, alphabet, rng() % 60);
            const Text groups = EncodeTeleprinter(text, text.size(), code);
            const DecodedText back = DecodeTeleprinter(groups, code);
            // Decoding gives a text with the same groups (CCITT-1 digits come back as letters).
            ASSERT_EQ(EncodeTeleprinter(back.text, back.text.size(), code), groups);
            if (code != TeleprinterCode::Ccitt1) {
                ASSERT_EQ(back.text, text);
            }
            ASSERT_EQ(back.unknown, 0u);
            // The figures encoders write everything the decoders read back.
            const TextView full =
                code == TeleprinterCode::Ccitt1 ? "ABCXYZ 0123456789" : "ABCXYZ 0123456789-?:().,'=/+\r\n";
            Text mixed = RandomText(rng, full, rng() % 60);
            const Text shifted = EncodeTeleprinterFigures(mixed, code);
            const DecodedText again = DecodeTeleprinter(shifted, code);
            ASSERT_EQ(again.unknown, 0u);
            Text expected;  // every line break as CR LF
            for (std::size_t i = 0; i < mixed.size(); ++i) {
                if (mixed[i] == '\n' && i > 0 && mixed[i - 1] == '\r') continue;
                expected += mixed[i] == '\r' || mixed[i] == '\n' ? Text("\r\n") : Text(1, mixed[i]);
            }
            while (expected.size() >= 2 && expected.substr(expected.size() - 2) == "\r\n")
                expected.resize(expected.size() - 2);
            ASSERT_EQ(again.text, expected) << mixed;
        }
    }
}

TEST(TeleprinterEncode, FiguresCaseWithShifts) {
    // Small letters as capitals; one FIGS before the run of digits; a space
    // needs no shift; a line break is CR LF; "!" has no group.
    EXPECT_EQ(EncodeTeleprinterFigures("ab 19!\r\nx", TeleprinterCode::Ccitt2),
              "11000 10011 00100 11011 11101 00011 00010 01000 11111 10111 ");
    EXPECT_EQ(EncodeTeleprinterFigures("1", TeleprinterCode::Ccitt2Mirrored), "11011 10111 ");
    // CCITT-1: figure blank before digits, letter blank before letters after them.
    EXPECT_EQ(EncodeTeleprinterFigures("A1 B", TeleprinterCode::Ccitt1), "00100 01000 00100 01000 10000 01001 ");
    // The shift state carries from one piece to the next.
    TeleprinterFiguresEncoder pieces(TeleprinterCode::Ccitt2);
    Text out;
    pieces.Feed("1\r", out);
    pieces.Feed("\n2", out);
    EXPECT_EQ(out, EncodeTeleprinterFigures("1\r\n2", TeleprinterCode::Ccitt2));
    EXPECT_FALSE(TeleprinterWrites(TeleprinterCode::Ccitt2, false)['1']);
    EXPECT_TRUE(TeleprinterWrites(TeleprinterCode::Ccitt2, true)['1']);
    EXPECT_FALSE(TeleprinterWrites(TeleprinterCode::Ccitt2, true)['!']);
}

// ---- Spelling

TEST(SpellingDecode, Examples) {
    const DecodedText d = DecodeSpelling("alpha,Berta  C\xE4sar\r\nVICTOR x-ray Zeppelin, Bravoo");
    EXPECT_EQ(d.text, "ABC\r\nVXZ[Bravoo]");
    EXPECT_EQ(d.known, 6u);
    EXPECT_EQ(d.unknown, 1u);
    EXPECT_EQ(DecodeSpelling(",, \t").known, 0u);
    EXPECT_EQ(DecodeSpelling("ALPHAS ALPH ANTONIUS").text, "[ALPHAS][ALPH][ANTONIUS]");
    // An UMLAUT without its city stays unknown; the city may follow on the
    // next line (the line break then follows the letter) or after a hyphen.
    EXPECT_EQ(DecodeSpelling("Umlaut Berlin umlaut\r\nUnna UMLAUT").text, "[Umlaut]B\xDC\r\n[UMLAUT]");
    EXPECT_EQ(DecodeSpelling("Umlaut-Aachen UMLAUT-berlin Umlaut-\r\nUmlaut\r\n\r\nX").text,
              "\xC4[UMLAUT-berlin][Umlaut-]\r\n[Umlaut]\r\n\r\n[X]");
}

// The standard alphabets, read in any case.
TEST(SpellingDecode, StandardAlphabets) {
    struct Case {
        const char* standard;
        TextView words;
        TextView letters;
    };
    const Case cases[] = {
        {"ICAO Annex 10", "ALFA BRAVO CHARLIE DELTA ECHO FOXTROT GOLF HOTEL INDIA JULIETT KILO LIMA MIKE",
         "ABCDEFGHIJKLM"},
        {"ICAO Annex 10", "NOVEMBER OSCAR PAPA QUEBEC ROMEO SIERRA TANGO UNIFORM VICTOR WHISKEY X-RAY YANKEE ZULU",
         "NOPQRSTUVWXYZ"},
        {"ICAO, other spellings", "Alpha Juliet xray Whisky", "AJXW"},
        {"DIN 5009 (1983)",
         "Anton Berta C\xE4sar Dora Emil Friedrich Gustav Heinrich Ida Julius Kaufmann Ludwig Martha", "ABCDEFGHIJKLM"},
        {"DIN 5009 (1983)",
         "Nordpol Otto Paula Quelle Richard Samuel Theodor Ulrich Viktor Wilhelm Xanthippe Ypsilon Zacharias",
         "NOPQRSTUVWXYZ"},
        {"DIN 5009 (1983)",
         "\xC4rger \xD6konom \xDC"
         "bermut Eszett Charlotte Schule \xE4rger",
         "\xC4\xD6\xDC\xDF"
         "CHSCH\xC4"},
        {"DIN 5009:2022",
         "Aachen Berlin Chemnitz D\xFCsseldorf Essen Frankfurt Goslar Hamburg Ingelheim Jena K\xF6ln Leipzig "
         "M\xFCnchen",
         "ABCDEFGHIJKLM"},
        {"DIN 5009:2022",
         "N\xFCrnberg Offenbach Potsdam Quickborn Rostock Salzwedel T\xFC"
         "bingen Unna V\xF6lklingen Wuppertal Xanten "
         "Ypsilon Zwickau",
         "NOPQRSTUVWXYZ"},
        {"DIN 5009:2022", "Umlaut Aachen Umlaut Offenbach umlaut unna Eszett", "\xC4\xD6\xDC\xDF"},
        // Typed without umlauts.
        {"DIN 5009 (1983), as typed", "Caesar AERGER oekonom Uebermut", "C\xC4\xD6\xDC"},
        {"DIN 5009:2022, as typed", "Duesseldorf KOELN Muenchen Nuernberg Tuebingen voelklingen", "DKMNTV"},
    };
    for (const Case& c : cases) {
        const DecodedText d = DecodeSpelling(c.words);
        EXPECT_EQ(d.text, c.letters) << c.standard;
        EXPECT_EQ(d.unknown, 0u) << c.standard;
    }
}

TEST(SpellingEncode, StandardAlphabets) {
    EXPECT_EQ(SpellInList("aJx", SpellingList::Icao), "ALFA JULIETT X-RAY ");
    EXPECT_EQ(SpellInList("J\xE4\xDF", SpellingList::Din5009), "JULIUS \xC4RGER ESZETT ");
    EXPECT_EQ(SpellInList("J\xF6", SpellingList::Din5009of2022), "JENA UMLAUT OFFENBACH ");
    // The program's lists spell only the capitals, as the button does.
    EXPECT_EQ(SpellInList("Bb\xC4", SpellingList::ProgramInternational), "BETA ");
    EXPECT_EQ(SpellInList("Fx", SpellingList::ProgramGerman), "FRIEDRICH ");
    EXPECT_EQ(SpellInList("\xC4", SpellingList::Icao), "");
    EXPECT_FALSE(SpellingWrites(SpellingList::Icao)[0xC4]);
    EXPECT_TRUE(SpellingWrites(SpellingList::Din5009)[0xE4]);
}

// DIN 5009 of 1983 spells SCH and CH as one word each, the longer group
// first; DIN 5009:2022 has no such words. The streaming encoder against the
// literal greedy scan, in pieces cut anywhere.
TEST(SpellingEncode, LetterGroupsOfDin5009) {
    EXPECT_EQ(SpellInList("Schach", SpellingList::Din5009), "SCHULE ANTON CHARLOTTE ");
    EXPECT_EQ(SpellInList("SC sch cHs", SpellingList::Din5009), "SAMUEL C\xC4SAR SCHULE CHARLOTTE SAMUEL ");
    EXPECT_EQ(SpellInList("Schach", SpellingList::Din5009of2022),
              "SALZWEDEL CHEMNITZ HAMBURG AACHEN CHEMNITZ HAMBURG ");
    auto slow = [](TextView text) {
        Text out;
        for (std::size_t i = 0; i < text.size();) {
            if (Upper(text.substr(i, 3)) == "SCH") {
                out += "SCHULE ";
                i += 3;
            } else if (Upper(text.substr(i, 2)) == "CH") {
                out += "CHARLOTTE ";
                i += 2;
            } else {
                out += SpellingWordIn(SpellingList::Din5009, text[i++]);
            }
        }
        return out;
    };
    std::mt19937 rng(5009);
    for (int round = 0; round < 400; ++round) {
        const Text text = RandomText(rng, "SCHschA \xE4\r\n", rng() % 40);
        SpellingEncoder encoder(SpellingList::Din5009);
        Text pieces;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(rng() % 4, text.size() - at);
            encoder.Feed(TextView(text).substr(at, n), pieces);
            at += n;
        }
        encoder.Finish(pieces);
        ASSERT_EQ(pieces, slow(text)) << text;
        ASSERT_EQ(SpellInList(text, SpellingList::Din5009), pieces) << text;
    }
}

TEST(SpellingDecode, MatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(7);
    std::vector<Text> words = {"Tango",   "xyz",      "C\xC4SAR",     "caesar",      "",        "\xE4",
                               "Ypsilon", "ullrich",  "Umlaut",       "juliet",      "Koeln",   "Umlaut-Unna",
                               "umlaut-", "Umlaut-x", "UMLAUT-Koeln", "duesseldorf", "Muenchen"};
    const SpellingList lists[] = {SpellingList::ProgramInternational, SpellingList::ProgramGerman, SpellingList::Icao,
                                  SpellingList::Din5009, SpellingList::Din5009of2022};
    for (SpellingList list : lists)
        for (char c : TextView("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC\xDF"))
            if (!SpellingWordIn(list, c).empty()) words.emplace_back(SpellingWordIn(list, c));
    for (int round = 0; round < 400; ++round) {
        Text input;
        for (std::size_t n = rng() % 12; n > 0; --n) {
            input += words[rng() % words.size()];
            input += RandomText(rng, " ,\t\r\n", 1 + rng() % 2);
        }
        const DecodedText fast = DecodeSpelling(input), slow = SlowSpelling(input);
        ASSERT_EQ(fast.text, slow.text) << input;
        ASSERT_EQ(fast.known, slow.known);
        ASSERT_EQ(fast.unknown, slow.unknown);
        const Text text = RandomText(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", rng() % 40);
        const TwoTexts spelled = SpellText(text, text.size());
        ASSERT_EQ(DecodeSpelling(spelled.first).text, text);
        ASSERT_EQ(DecodeSpelling(spelled.second).text, text);
        const Text german = RandomText(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC\xDF", rng() % 40);
        for (SpellingList list : {SpellingList::Din5009, SpellingList::Din5009of2022})
            ASSERT_EQ(DecodeSpelling(SpellInList(german, list)).text, german);
        ASSERT_EQ(DecodeSpelling(SpellInList(text, SpellingList::Icao)).text, text);
    }
}

// ---- Characters an encoder leaves out

// One counter for the command line (block by block) and the Codes menu
// (a whole pane): a CR LF line break is one character, also when a block
// ends between CR and LF; a lone CR or LF is named by its code.
TEST(SkipCounter, LineBreakCountsOnceWhereverTheBlocksAreCut) {
    std::array<bool, 256> writes{};
    writes.fill(true);
    writes['\r'] = writes['\n'] = writes['#'] = false;
    const TextView text = "A\r\nB#\r\n\nC";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SkipCounter counter(writes);
        counter.Count(text.substr(0, cut));
        counter.Count(text.substr(cut));
        EXPECT_EQ(counter.count(), 4u) << cut;
        EXPECT_EQ(counter.Names(true), "U+000A \"#\" Zeilenumbruch") << cut;
    }
    const SkippedText whole = FindSkipped(text, writes);
    EXPECT_EQ(whole.count, 4u);
    EXPECT_EQ(whole.names, "U+000A # Zeilenumbruch");
    EXPECT_EQ(FindSkipped("#\r\n", writes, 1).names, "# ...");
}

// The names follow the text, so that a short list shows what the user met
// first: an umlaut late in the alphabet of bytes is not cut off behind a-z.
TEST(SkipCounter, NamesInTheOrderTheyFirstAppear) {
    std::array<bool, 256> capitals{};
    for (char c = 'A'; c <= 'Z'; ++c) capitals[static_cast<unsigned char>(c)] = true;
    capitals[' '] = true;
    const TextView text = "HALLO und mehr \xFC"
                          "bung";
    EXPECT_EQ(FindSkipped(text, capitals).names, "u n d m e h r \xFC ...");
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SkipCounter counter(capitals);
        counter.Count(text.substr(0, cut));
        counter.Count(text.substr(cut));
        EXPECT_EQ(counter.Names(false, 10), "u n d m e h r \xFC b g") << cut;
    }
}

// ---- Morse

TEST(Morse, EncodeAndDecodeExamples) {
    EXPECT_EQ(EncodeMorse("SOS da"), "... --- ... / -.. .- ");
    EXPECT_EQ(EncodeMorse("1,\r\n;\xC4~"), ".---- --..-- \r\n-.-.-. .-.- ");
    EXPECT_EQ(MorseSkipped("1,\r\n;\xC4~\x80"), 2u);
    const DecodedText d = DecodeMorse("\xB7\xB7\xB7 ___ \x96-- / ......... .-.-\r\n-.-.-. --..-.");
    EXPECT_EQ(d.text, "SOO [.........]\xC4\r\n;[--..-.]");
    EXPECT_EQ(d.unknown, 2u);
    EXPECT_EQ(DecodeMorse(" \t").known, 0u);
    // The newline that ends the input adds no line.
    EXPECT_EQ(DecodeMorse("... --- ... \r\n").text, "SOS");
    EXPECT_EQ(DecodeMorse("... / \r\n\r\n").text, "S ");
}

// ITU-R M.1677-1 (part I, 1.1.1 to 1.1.3 and 1.1.4 procedure signs) and the
// German signs, both ways.
TEST(Morse, TheStandardsSigns) {
    struct Case {
        TextView text;
        TextView signs;
    };
    const Case cases[] = {
        {".,:?'-/()\"", ".-.-.- --..-- ---... ..--.. .----. -....- -..-. -.--. -.--.- .-..-. "},
        {"=+@\xC9\xE9", "-...- .-.-. .--.-. ..-.. ..-.. "},
        {"\xC4\xD6\xDC\xDF\xE4\xF6\xFC", ".-.- ---. ..-- ...--.. .-.- ---. ..-- "},
        {"3+4=7? Ja:", "...-- .-.-. ....- -...- --... ..--.. / .--- .- ---... "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeMorse(c.text), c.signs);
        EXPECT_EQ(MorseSkipped(c.text), 0u);
    }
    EXPECT_EQ(DecodeMorse("---- ...-.- -.-.- ...-. .-... ........ .-.-. -...-").text, "CH<SK><KA><VE><AS><HH>+=");
    EXPECT_EQ(DecodeMorse("...--.. --..--").text, "\xDF,");
}

TEST(Morse, DecodeMatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(42);
    const TextView alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:?'-/()\"=+@;\xC9\xC4\xD6\xDC\xDF";
    for (int round = 0; round < 300; ++round) {
        const Text noise = RandomText(rng, ".-.-\xB7_\x96 / \r\nx", rng() % 60);
        const DecodedText fast = DecodeMorse(noise), slow = SlowMorse(noise);
        ASSERT_EQ(fast.text, slow.text) << noise;
        ASSERT_EQ(fast.known, slow.known);
        ASSERT_EQ(fast.unknown, slow.unknown);
        const Text text = RandomText(rng, alphabet, rng() % 60);
        const DecodedText back = DecodeMorse(EncodeMorse(text));
        ASSERT_EQ(back.text, WithoutFinalBreaks(text));
        ASSERT_EQ(back.unknown, 0u);
    }
}

// ---- Braille

TEST(Braille, EncodeAndDecodeExamples) {
    EXPECT_EQ(EncodeBrailleDots("AB 12"), "1 12 / 3456 1 12 ");
    EXPECT_EQ(EncodeBrailleDots("d.,;-(/)\r\n0"), "145 3 2 23 36 2356 5 2 2356 \r\n3456 245 ");
    struct Case {
        TextView input;
        TextView text;
        std::size_t unknown;
    };
    const Case cases[] = {
        {"145 3 2 23 36 2356 5 2 2356 \r\n3456 245", "D.,;-(/)\r\n0", 0},
        {"541 21", "DB", 0},  // dots in any order
        {"2356 1 2356 / 2356", "(A) (", 0},
        // The number sign holds to the end of the number; "12" is one number.
        {"3456 1 12 / 1 12", "12 AB", 0},
        // The earlier form, a number sign before each digit, still reads.
        {"3456 1 3456 1", "11", 0},
        // The letter sign ends the number: 1A; other cells end it too.
        {"3456 1 6 1 / 3456 1 13", "1A 1K", 0},
        // . and , stay in the number.
        {"3456 1 3 245 245 245 / 3456 14 2 15", "1.000 3,5", 0},
        // Dot 5 needs dot 2 after it.
        {"5 1 / 5", "[5]A [5]", 2},
        {"7 11 1234567 0", "[7][11][1234567][0]", 4},
        {"1 12 \r\n", "AB", 0},  // the newline at the end adds no line
    };
    for (const Case& c : cases) {
        const DecodedText d = DecodeBraille(c.input);
        EXPECT_EQ(d.text, c.text) << c.input;
        EXPECT_EQ(d.unknown, c.unknown) << c.input;
    }
}

// German Braille, Basisschrift ("Das System der deutschen Blindenschrift"):
// the umlauts, the letter groups, the marks, numbers and the letter sign.
TEST(Braille, GermanBasisschrift) {
    struct Case {
        TextView text;
        TextView dots;
        TextView readBack;
    };
    const Case cases[] = {
        {"K\xF6ln Stra\xDF"
         "e",
         "13 246 123 1345 / 23456 1235 1 2346 15 ",
         "K\xD6LN STRA\xDF"
         "E"},
        {"\xC4 \xD6 \xDC \xDF", "345 / 246 / 1256 / 2346 ", "\xC4 \xD6 \xDC \xDF"},
        {"Haus Europa Eis \xC4u\xDF"
         "erst Sieb Schach Stein",
         "125 16 234 / 126 1235 135 1234 1 / 146 234 / 34 2346 15 1235 23456 / 234 346 12 / 156 1 1456 / 23456 146 "
         "1345 ",
         "HAUS EUROPA EIS \xC4U\xDF"
         "ERST SIEB SCHACH STEIN"},
        {"Ja? Nein! Also: \"gut\"", "245 1 26 / 1345 146 1345 235 / 1 123 234 135 25 / 236 1245 136 2345 356 ",
         "JA? NEIN! ALSO: \"GUT\""},
        // The German quotation marks take the cells of '"'; the apostrophe has none here.
        {"\x84Ja\x93 '", "236 245 1 356 / ", "\"JA\" "},
        {"1A 11 12", "3456 1 6 1 / 3456 1 1 / 3456 1 12 ", "1A 11 12"},
        {"3,5 kg 1.000", "3456 14 2 15 / 13 1245 / 3456 1 3 245 245 245 ", "3,5 KG 1.000"},
        {"2K", "3456 12 13 ", "2K"},  // K is no digit cell: no letter sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeBrailleDots(c.text), c.dots) << c.text;
        const DecodedText d = DecodeBraille(c.dots);
        EXPECT_EQ(d.text, c.readBack) << c.text;
        EXPECT_EQ(d.unknown, 0u) << c.text;
    }
    // --letters: one cell per letter.
    BrailleEncoder letters(BrailleForm::Dots, false);
    Text out;
    letters.Feed("Schau", out);
    letters.Finish(out);
    EXPECT_EQ(out, "234 14 125 1 136 ");
    EXPECT_TRUE(BrailleWrites()['?']);
    EXPECT_FALSE(BrailleWrites()['~']);
}

TEST(Braille, UnicodeCells) {
    // U+2801 A, U+2803 B, U+283C number sign.
    // U+2800 the blank cell: a space, also at the end of a line.
    EXPECT_EQ(EncodeBrailleUnicode("AB 1 \r\n"),
              "\xE2\xA0\x81\xE2\xA0\x83\xE2\xA0\x80\xE2\xA0\xBC\xE2\xA0\x81\xE2\xA0\x80\n");
    // Spaces next to cells part words; U+2800 is a space; dot numbers keep
    // their spaces between cells.
    EXPECT_EQ(DecodeBrailleUtf8("\xE2\xA0\x81\xE2\xA0\x83\xE2\xA0\x80\xE2\xA0\x81 \xE2\xA0\x81  x").text,
              "AB A A  [x]");
    EXPECT_EQ(DecodeBrailleUtf8("1 12 / 3456 1").text, "AB 1");
    EXPECT_EQ(DecodeBrailleUtf8("\xEF\xBB\xBF\xE2\xA0\xBC\xE2\xA0\x81\xE2\xA0\x83\n").text, "12");
    // An eight-dot cell is no sign; an unknown six-dot cell is named by its dots.
    EXPECT_EQ(DecodeBrailleUtf8("\xE2\xA1\x81 \xE2\xA0\x90").text, "[?] [5]");
    for (TextView text :
         {TextView("HALLO WELT 2026."), TextView("A-B;(C)/D,"), TextView("\xC4U \xDF SCH 1A"), TextView("  A  B  ")}) {
        EXPECT_EQ(DecodeBrailleUtf8(EncodeBrailleUnicode(text)).text, text);
    }
}

// The encoder against its literal oracle, whole and in pieces cut anywhere,
// and the round trips. Braille has one cell for both parentheses, so the
// round trip is checked as encode(decode(encode(t))) == encode(t), and
// exactly on the other signs.
TEST(Braille, MatchesTheOracleAndRoundTrips) {
    std::mt19937 rng(1234);
    const TextView alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/();:?!\"\xC4\xD6\xDC\xDF"
                              "aeiuschtSCHT\r\n~";
    for (int round = 0; round < 400; ++round) {
        // Skipped characters (~) join letters into a group only on the way back.
        const Text text =
            RandomText(rng, round % 2 == 0 ? alphabet : alphabet.substr(0, alphabet.size() - 1), rng() % 60);
        const bool groups = round % 4 != 0;
        BrailleEncoder encoder(BrailleForm::Dots, groups);
        Text pieces;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(rng() % 5, text.size() - at);
            encoder.Feed(TextView(text).substr(at, n), pieces);
            at += n;
        }
        encoder.Finish(pieces);
        ASSERT_EQ(pieces, SlowBrailleDots(text, groups)) << text;
        if (groups) {
            ASSERT_EQ(EncodeBrailleDots(text), pieces);
        }
        const DecodedText back = DecodeBraille(pieces);
        ASSERT_EQ(back.unknown, 0u) << text;
        if (groups && text.find('~') == Text::npos) {
            ASSERT_EQ(EncodeBrailleDots(back.text), WithoutFinalBreaks(pieces)) << text;
        }
        const Text plain = RandomText(rng, "ABDFGJKMNOPQRVWXYZ0123456789 .,-/;:?!\xC4\xD6\xDC", rng() % 60);
        ASSERT_EQ(DecodeBraille(EncodeBrailleDots(plain)).text, WithoutFinalBreaks(plain));
        ASSERT_EQ(DecodeBrailleUtf8(EncodeBrailleUnicode(plain)).text, WithoutFinalBreaks(plain));
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The warning texts the program shows (Windows-1252), shared by the windows
// and the command-line tool.
#pragma once

#include <cstddef>
#include <vector>

#include "core/text.h"

namespace lettrix::messages {

inline constexpr TextView kEmptyInput = "Die Eingabeseite darf nicht leer sein!";
inline constexpr TextView kNothingToEncipher =
    "Die Eingabeseite enth\xE4lt nichts, was sich verschl\xFCsseln l\xE4sst!";
inline constexpr TextView kNoPolybius = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen Polybius-Code!";
inline constexpr TextView kNoBinary = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen Bin\xE4r-Code!";
inline constexpr TextView kNoDecimal = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen ASCII-Dezimal-Code!";
inline constexpr TextView kNoTeleprinter = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen Fernschreib-Code!";
inline constexpr TextView kNoSpelling = "Die Eingabeseite enth\xE4lt wahrscheinlich keine Buchstabier-Alphabete!";
inline constexpr TextView kNoMorse = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen MORSE-Code!";
inline constexpr TextView kNoBraille = "Die Eingabeseite enth\xE4lt wahrscheinlich keine Braille-Schrift!";

// The note of a decoder that kept `count` tokens it does not know between
// brackets, named `one` or `many` ("Wort", "W\xF6rter").
inline Text UnknownTokens(std::size_t count, TextView one, TextView many) {
    Text t = DecimalText(count);
    t += ' ';
    t += count == 1 ? one : many;
    t += count == 1 ? " ist unbekannt und steht" : " sind unbekannt und stehen";
    t += " in eckigen Klammern in der Ausgabe.";
    return t;
}

// The note of an encoder that left out `count` characters without a code;
// `characters` names each of them once.
inline Text SkippedCharacters(std::size_t count, TextView characters) {
    Text t = DecimalText(count);
    t += count == 1 ? " Zeichen hat keinen Code und wurde \xFC"
                      "bersprungen: "
                    : " Zeichen haben keinen Code und wurden \xFC"
                      "bersprungen: ";
    t += characters;
    return t;
}

// The same note from a converter of the main window, with the way to a text
// its codes take whole.
inline Text SkippedUncleaned(std::size_t count, TextView characters) {
    Text t = SkippedCharacters(count, characters);
    t += "\nTipp: \x84"
         "Eingabetext bereinigen\x93 macht kleine Buchstaben gro\xDF und schreibt Umlaute und \xDF aus.";
    return t;
}

// A character as a screen reader names it: "Zeichen \x84B\x93", a space
// "Leerzeichen", CR or LF "Zeilenumbruch", a tab "Tabulator", another
// control character "Steuerzeichen U+0002".
inline Text SpokenCharacter(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == ' ') return Text("Leerzeichen");
    if (c == '\r' || c == '\n') return Text("Zeilenumbruch");
    if (c == '\t') return Text("Tabulator");
    if (b < 32 || b == 127) return "Steuerzeichen " + CodePointName(b);
    Text t("Zeichen \x84");
    t += c;
    t += '\x93';
    return t;
}

// A cell of Pictavo's grid, or a key of the Code-Tafeln, as a screen reader
// names it: the character, and ", kein Signal" where the cell shows that
// the family has no sign for it.
inline Text SpokenSign(char c, bool signal) {
    Text t = SpokenCharacter(c);
    if (!signal) t += ", kein Signal";
    return t;
}
// A cell of the grid that shows no character (the placeholder).
inline constexpr TextView kSpokenEmptyCell = "leer";

// "Code eintragen" on characters the family (`family`, its title) has no
// sign for: each named once, visibly, in the order given, at most five and
// then how many more. A line break is given as '\n' (once for CR, LF and
// CR LF alike) and named "Zeilenumbruch".
inline Text NoSignInFamily(TextView family, const std::vector<char>& characters) {
    constexpr std::size_t kNamed = 5;
    const std::size_t named = characters.size() > kNamed ? kNamed : characters.size();
    Text t(family);
    t += " hat kein Zeichen f\xFCr ";
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) t += i + 1 == named && named == characters.size() ? " und " : ", ";
        if (characters[i] == '\n') {
            t += "Zeilenumbruch";
            continue;
        }
        t += '\x84';
        t += VisibleText(TextView(&characters[i], 1));
        t += '\x93';
    }
    if (named < characters.size()) {
        t += " und ";
        t += DecimalText(characters.size() - named);
        t += " weitere";
    }
    t += characters.size() == 1 ? ": an seiner Stelle steht \x84kein Signal\x93."
                                : ": an ihrer Stelle steht \x84kein Signal\x93.";
    return t;
}

// A file by the name of a sheet's next page that is not marked as that page
// of the sheet's set (another program's file, a sheet of its own, a page of
// another set): it stays, named in place of %1.
inline constexpr TextView kOlderPagesMayRemain =
    "Seiten eines \xE4lteren Bogens k\xF6nnen \xFC"
    "brig sein: \x84%1\x93 ist nicht als Seite dieses Bogens erkennbar und bleibt.";
// The same for a page of this program's that cannot be removed; the reason
// in place of %2.
inline constexpr TextView kOlderPageNotRemoved = "Seiten eines \xE4lteren Bogens k\xF6nnen \xFC"
                                                 "brig sein: \x84%1\x93 l\xE4sst sich nicht entfernen (%2).";

// ---- Sending practice: the timing analysis

// The five lengths, as the findings name them.
inline constexpr TextView kTimingElementNames[] = {"Punkte", "Striche", "Pausen in den Buchstaben",
                                                   "Pausen zwischen Buchstaben", "Pausen zwischen W\xF6rtern"};
// "Striche zu kurz: 2,0 statt 3 Punktl\xE4ngen".
inline Text TimingOff(TextView name, bool tooShort, TextView measured, TextView itu) {
    Text t(name);
    t += tooShort ? " zu kurz: " : " zu lang: ";
    t += measured;
    t += " statt ";
    t += itu;
    t += " Punktl\xE4ngen";
    return t;
}
inline Text TimingUneven(TextView name) {
    Text t(name);
    t += " ungleich lang";
    return t;
}
inline constexpr TextView kTimingGood = "Gut: alle L\xE4ngen passen zu ITU (Strich 3 Punkte, Pausen 1 / 3 / 7)";
inline Text TimingSpeed(TextView wpm) {
    Text t("Tempo: ");
    t += wpm;
    t += " W\xF6rter pro Minute";
    return t;
}
}  // namespace lettrix::messages

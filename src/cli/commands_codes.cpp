// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the code converters: Polybius, spelling alphabets, teleprinter
// codes, Morse and Braille as text, ASCII / binary / decimal codes.
#include <ostream>

#include "cli/cli.h"
#include "cli/io.h"
#include "core/codes/ascii_codes.h"
#include "core/codes/braille.h"
#include "core/codes/morse.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/cp1252.h"
#include "core/messages.h"
#include "core/utf8_input.h"

namespace lettrix::cli {
namespace {

Result One(Text text) {
    Result r;
    r.texts.push_back(std::move(text));
    return r;
}

Result Two(TwoTexts texts) {
    Result r;
    r.texts.push_back(std::move(texts.first));
    r.texts.push_back(std::move(texts.second));
    return r;
}

Result Warning(TextView message) {
    Result r;
    r.warning = Text(message);
    return r;
}

// A decoder's result, or its warning when it decoded no character.
Result DecodedOrWarning(Text decoded, TextView warning) {
    return decoded.empty() ? Warning(warning) : One(std::move(decoded));
}

Result DecodedOrWarning(TwoTexts decoded, TextView warning) {
    return decoded.first.empty() ? Warning(warning) : Two(std::move(decoded));
}

// A conversion of every character on its own: the driver streams it.
Command Piecewise(std::string name, std::string summary, std::string description, std::vector<Command::Piece> results) {
    Command c{std::move(name), std::move(summary), std::move(description), {}, {}};
    c.piecewise = [results = std::move(results)](const Args&) { return results; };
    return c;
}

Command Teleprinter(std::string name, std::string summary, TeleprinterCode code) {
    return Piecewise(std::move(name), std::move(summary),
                     "Writes each character as a five-unit group of 0 and 1 followed by one\n"
                     "space. Only A-Z and the space have groups (CCITT-1 also the digits, which\n"
                     "share the groups of letters); every other character adds nothing.",
                     {[code](TextView t) { return EncodeTeleprinter(t, t.size(), code); }});
}

// A decoder of tokens: the decoded text, or the warning (exit code 1) when
// no token was decoded; tokens it does not know stay in the text between
// brackets, and their number is noted on standard error.
struct TokenDecoder {
    DecodedText (*decode)(TextView);
    TextView none;
    TextView one;
    TextView many;
};

int WriteDecoded(const DecodedText& decoded, const TokenDecoder& d, bool raw, Output& out, std::ostream& err) {
    if (decoded.known == 0) {
        out.Flush();
        err << Cp1252ToUtf8(d.none) << "\n";
        return 1;
    }
    out.WriteText(decoded.text, raw);
    if (!raw) out.Write("\n");
    out.Flush();
    if (decoded.unknown > 0) err << Cp1252ToUtf8(messages::UnknownTokens(decoded.unknown, d.one, d.many)) << "\n";
    return 0;
}

Command Decoder(std::string name, std::string summary, std::string description, TokenDecoder d) {
    Command c{std::move(name), std::move(summary), std::move(description), {}, {}};
    c.write = [d](const Args& a, Input& input, Output& out, std::ostream& err) {
        return WriteDecoded(d.decode(ReadWholeText(input, a.raw)), d, a.raw, out, err);
    };
    return c;
}

Command TeleprinterDecoder(std::string name, std::string summary, const std::string& extra, TeleprinterCode code) {
    static const auto decodeWith = [](TeleprinterCode c) -> DecodedText (*)(TextView) {
        switch (c) {
            case TeleprinterCode::Ccitt2:
                return [](TextView t) { return DecodeTeleprinter(t, TeleprinterCode::Ccitt2); };
            case TeleprinterCode::Ccitt2Mirrored:
                return [](TextView t) { return DecodeTeleprinter(t, TeleprinterCode::Ccitt2Mirrored); };
            case TeleprinterCode::Ccitt1: break;
        }
        return [](TextView t) { return DecodeTeleprinter(t, TeleprinterCode::Ccitt1); };
    };
    return Decoder(std::move(name), std::move(summary),
                   "Reads five-unit groups of 0 and 1, separated by spaces, tabs or line\n"
                   "breaks, as the encoder writes them; line breaks are kept. A token that is\n"
                   "no group stays in brackets (\"[0101]\"), their number is noted on standard\n"
                   "error. No group decoded: the program's warning, exit code 1." +
                       extra,
                   {decodeWith(code), messages::kNoTeleprinter, "Gruppe", "Gruppen"});
}

}  // namespace

std::vector<Command> CodeCommands() {
    std::vector<Command> v;
    v.push_back(Piecewise("polybius5", "text to Polybius pairs in the 5 x 5 square",
                          "Writes each letter A-Z as its row and column digit and one space; I and J\n"
                          "share the pair 24. Lower-case letters, digits and every other character\n"
                          "add nothing.",
                          {[](TextView t) { return EncodePolybius5(t, t.size()); }}));
    v.push_back(Piecewise("polybius6", "text to Polybius pairs in the 6 x 6 square",
                          "Writes each letter A-Z and digit 0-9 as its row and column digit and one\n"
                          "space. Every other character adds nothing.",
                          {[](TextView t) {
                              Text out;
                              EncodePolybius6(t, t.size(), out);
                              return out;
                          }}));
    v.push_back(
        Command{"polybius5-decode",
                "Polybius pairs of the 5 x 5 square to text",
                "A pair is two digits 1-9 directly followed by a space or the end of the\n"
                "input. Each gives its letter and one space (24 gives \"I oder J \"); pairs\n"
                "with a digit 6-9 give nothing. No pair: the program's warning, exit code 1.",
                {},
                [](const Args& a) { return DecodedOrWarning(DecodePolybius5(a.input), messages::kNoPolybius); }});
    v.push_back(
        Command{"polybius6-decode",
                "Polybius pairs of the 6 x 6 square to text",
                "A pair is two digits 1-9 directly followed by a space or the end of the\n"
                "input. Each gives its letter or digit and one space; pairs with a digit\n"
                "7-9 give nothing. No pair: the program's warning, exit code 1.",
                {},
                [](const Args& a) { return DecodedOrWarning(DecodePolybius6(a.input), messages::kNoPolybius); }});
    v.push_back(Piecewise("spell", "spell the letters in the international and the German alphabet",
                          "Two results: the international spelling words (ALPHA BETA ...) and the\n"
                          "German ones (ANTON BERTA ...), each word followed by one space. Only A-Z\n"
                          "are spelled.",
                          {[](TextView t) { return SpellColumn(t, t.size(), false); },
                           [](TextView t) { return SpellColumn(t, t.size(), true); }}));
    v.push_back(Teleprinter("ccitt2", "text to CCITT-2 (Murray) teleprinter code", TeleprinterCode::Ccitt2));
    v.push_back(Teleprinter("ccitt2-mirrored", "text to CCITT-2 teleprinter code, units 5 to 1",
                            TeleprinterCode::Ccitt2Mirrored));
    v.push_back(Teleprinter("ccitt1", "text to CCITT-1 (Baudot) teleprinter code", TeleprinterCode::Ccitt1));
    v.push_back(TeleprinterDecoder("ccitt2-decode", "CCITT-2 (Murray) teleprinter groups to text", "",
                                   TeleprinterCode::Ccitt2));
    v.push_back(TeleprinterDecoder("ccitt2-mirrored-decode", "CCITT-2 groups, units 5 to 1, to text", "",
                                   TeleprinterCode::Ccitt2Mirrored));
    v.push_back(TeleprinterDecoder("ccitt1-decode", "CCITT-1 (Baudot) teleprinter groups to letters",
                                   "\nCCITT-1 shares its groups between letters and digits: every group\n"
                                   "decodes to its letter (00100 gives A, not 1).",
                                   TeleprinterCode::Ccitt1));
    v.push_back(Decoder("spell-decode", "spelling words (international or German) to letters",
                        "Reads the words of the international (ALPHA, BETA ...) and the German\n"
                        "(ANTON, BERTA ...) spelling alphabet in any case, separated by spaces,\n"
                        "tabs, commas or line breaks; each gives its letter, line breaks are kept.\n"
                        "A word of neither alphabet stays in brackets (\"[BRAVO]\"), their number is\n"
                        "noted on standard error. No word decoded: the program's warning, exit 1.",
                        {&DecodeSpelling, messages::kNoSpelling, "Wort", "W\xF6rter"}));
    v.push_back(Piecewise("morse", "text to Morse code (ITU), dots and dashes",
                          "Writes each character with a Morse sign (A-Z, a-z as A-Z, 0-9 and\n"
                          ". , - / ( ) ;) as dots and dashes followed by one space, a space as\n"
                          "\"/ \", so that words stand apart by \" / \". Line breaks are kept; every\n"
                          "other character adds nothing. The signs are those of the Morse pictures.",
                          {[](TextView t) { return EncodeMorse(t); }}));
    v.push_back(Decoder("morse-decode", "Morse code (dots and dashes) to text",
                        "Reads signs of \".\" and \"-\" (also the middle dot, \"_\" and the en dash)\n"
                        "separated by spaces or tabs; \"/\" is a space between words, line breaks are\n"
                        "kept. An unknown sign stays in brackets, their number is noted on standard\n"
                        "error. No sign decoded: the program's warning, exit code 1.",
                        {&DecodeMorse, messages::kNoMorse, "Zeichen", "Zeichen"}));
    Command braille{"braille",
                    "text to Braille cells as dot numbers (or Unicode cells)",
                    "Writes each character with a Braille sign as its cells, each cell as its\n"
                    "raised dots (\"145\" for D) followed by one space, a space as \"/ \". A-Z\n"
                    "(a-z as A-Z); digits as the number sign 3456 and the cell of A-J; the marks\n"
                    ". , ; - ( ) / after the German Braille system, as the Braille pictures.\n"
                    "Line breaks are kept; every other character adds nothing. --unicode writes\n"
                    "Unicode Braille cells (U+2800 block) in UTF-8 instead, the cells of a word\n"
                    "side by side and a space between words; it cannot go with --raw.",
                    {Option{"--unicode", "", 0, 0, false, "Unicode Braille cells instead of dot numbers"}},
                    {}};
    braille.checkOptions = [](const Args& a) {
        return a.flag("--unicode") && a.raw ? std::string("--unicode writes UTF-8 and cannot go with --raw")
                                            : std::string();
    };
    braille.write = [](const Args& a, Input& input, Output& out, std::ostream&) {
        BlockReader reader(input, a.raw);
        TextView block;
        while (reader.Next(block)) {
            if (a.flag("--unicode"))
                out.Write(EncodeBrailleUnicode(block));
            else
                out.WriteText(EncodeBrailleDots(block), a.raw);
        }
        if (!a.raw) out.Write("\n");
        out.Flush();
        return 0;
    };
    v.push_back(std::move(braille));
    Command brailleDecode = Decoder("braille-decode", "Braille cells (dot numbers or Unicode cells) to text",
                                    "Reads cells written as dot numbers (\"145\", digits 1-6 in any order)\n"
                                    "separated by spaces or tabs, \"/\" between words, as 'braille' writes them;\n"
                                    "without --raw also Unicode Braille cells (U+2800 block), whose spaces\n"
                                    "separate words. The number sign 3456 makes the next cell a digit (A-J as\n"
                                    "1-9, 0), dot 5 then dot 2 is \"/\", dots 2356 are \"(\" and \")\" by turns.\n"
                                    "A cell that is no sign stays in brackets, their number is noted on\n"
                                    "standard error. No sign decoded: the program's warning, exit code 1.",
                                    {&DecodeBraille, messages::kNoBraille, "Zelle", "Zellen"});
    brailleDecode.write = [](const Args& a, Input& input, Output& out, std::ostream& err) {
        const TokenDecoder d{&DecodeBraille, messages::kNoBraille, "Zelle", "Zellen"};
        Text text = ReadWholeText(input, true);
        if (!a.raw) text = DecodeUtf8Input(BrailleCellsToDots(text));
        return WriteDecoded(DecodeBraille(text), d, a.raw, out, err);
    };
    v.push_back(std::move(brailleDecode));
    Command ascii{"ascii",
                  "list the decimal and hexadecimal code of every character",
                  "Two results: the decimal codes (65 196 ...) and the two-digit hexadecimal\n"
                  "codes (41 C4 ...) of the Windows-1252 bytes, line breaks included, each\n"
                  "code followed by one space. --decimal or --hex gives only that listing,\n"
                  "as decimal-decode reads it: lettrix-cli ascii --decimal | lettrix-cli\n"
                  "decimal-decode.",
                  {Option{"--decimal", "", 0, 0, false, "only the decimal listing"},
                   Option{"--hex", "", 0, 0, false, "only the hexadecimal listing"}},
                  {}};
    ascii.piecewise = [](const Args& a) {
        std::vector<Command::Piece> pieces;
        if (!a.flag("--hex")) pieces.emplace_back([](TextView t) { return AsciiColumn(t, t.size(), false); });
        if (!a.flag("--decimal")) pieces.emplace_back([](TextView t) { return AsciiColumn(t, t.size(), true); });
        return pieces;
    };
    ascii.checkOptions = [](const Args& a) {
        return a.flag("--decimal") && a.flag("--hex") ? std::string("--decimal and --hex exclude each other")
                                                      : std::string();
    };
    v.push_back(std::move(ascii));
    v.push_back(Piecewise("binary", "text to eight-digit binary groups",
                          "Writes every Windows-1252 byte, line breaks included, as eight binary\n"
                          "digits (most significant first) followed by one space.",
                          {[](TextView t) { return EncodeBinary(t); }}));
    v.push_back(Command{"binary-decode",
                        "eight-digit binary groups to text",
                        "A group is eight digits 0/1 directly followed by a space or the end of the\n"
                        "input; in a longer run only the last eight count. Two results: the decoded\n"
                        "characters and the decimal code of every group. No character decoded: the\n"
                        "program's warning, exit code 1.",
                        {},
                        [](const Args& a) { return DecodedOrWarning(DecodeBinary(a.input), messages::kNoBinary); }});
    v.push_back(Command{"decimal-decode",
                        "decimal codes (as listed by 'ascii --decimal') to text",
                        "A code is one to three digits, not preceded by a digit, followed by a\n"
                        "space, a line break or the end of the input, with a value 0-255. Two\n"
                        "results: the decoded characters and the decimal code of every code. No\n"
                        "character decoded: the program's warning, exit code 1. The decimal\n"
                        "listing decodes back to its text:\n"
                        "  lettrix-cli ascii --decimal | lettrix-cli decimal-decode",
                        {},
                        [](const Args& a) { return DecodedOrWarning(DecodeDecimal(a.input), messages::kNoDecimal); }});
    return v;
}

}  // namespace lettrix::cli

// Commands of the code converters: Polybius, spelling alphabets, teleprinter
// codes, ASCII / binary / decimal codes.
#include "cli/cli.h"
#include "core/codes/ascii_codes.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/messages.h"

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
Command Piecewise(std::string name, std::string summary, std::string description,
                  std::vector<Command::Piece> results) {
    Command c{std::move(name), std::move(summary), std::move(description), {}, {}};
    c.piecewise = [results = std::move(results)](const Args&) { return results; };
    return c;
}

Command Teleprinter(std::string name, std::string summary, TeleprinterCode code) {
    return Piecewise(
        std::move(name), std::move(summary),
        "Writes each character as a five-unit group of 0 and 1 followed by one\n"
        "space. Only A-Z and the space have groups (CCITT-1 also the digits, which\n"
        "share the groups of letters); every other character adds nothing.",
        {[code](TextView t) { return EncodeTeleprinter(t, t.size(), code); }});
}

}  // namespace

std::vector<Command> CodeCommands() {
    std::vector<Command> v;
    v.push_back(Piecewise(
        "polybius5", "text to Polybius pairs in the 5 x 5 square",
        "Writes each letter A-Z as its row and column digit and one space; I and J\n"
        "share the pair 24. Lower-case letters, digits and every other character\n"
        "add nothing.",
        {[](TextView t) { return EncodePolybius5(t, t.size()); }}));
    v.push_back(Piecewise(
        "polybius6", "text to Polybius pairs in the 6 x 6 square",
        "Writes each letter A-Z and digit 0-9 as its row and column digit and one\n"
        "space. Every other character adds nothing.",
        {[](TextView t) {
            Text out;
            EncodePolybius6(t, t.size(), out);
            return out;
        }}));
    v.push_back(Command{
        "polybius5-decode", "Polybius pairs of the 5 x 5 square to text",
        "A pair is two digits 1-9 directly followed by a space or the end of the\n"
        "input. Each gives its letter and one space (24 gives \"I oder J \"); pairs\n"
        "with a digit 6-9 give nothing. No pair: the program's warning, exit code 1.",
        {},
        [](const Args& a) { return DecodedOrWarning(DecodePolybius5(a.input), messages::kNoPolybius); }});
    v.push_back(Command{
        "polybius6-decode", "Polybius pairs of the 6 x 6 square to text",
        "A pair is two digits 1-9 directly followed by a space or the end of the\n"
        "input. Each gives its letter or digit and one space; pairs with a digit\n"
        "7-9 give nothing. No pair: the program's warning, exit code 1.",
        {},
        [](const Args& a) { return DecodedOrWarning(DecodePolybius6(a.input), messages::kNoPolybius); }});
    v.push_back(Piecewise(
        "spell", "spell the letters in the international and the German alphabet",
        "Two results: the international spelling words (ALPHA BETA ...) and the\n"
        "German ones (ANTON BERTA ...), each word followed by one space. Only A-Z\n"
        "are spelled.",
        {[](TextView t) { return SpellColumn(t, t.size(), false); },
         [](TextView t) { return SpellColumn(t, t.size(), true); }}));
    v.push_back(Teleprinter("ccitt2", "text to CCITT-2 (Murray) teleprinter code", TeleprinterCode::Ccitt2));
    v.push_back(Teleprinter("ccitt2-mirrored", "text to CCITT-2 teleprinter code, units 5 to 1",
                            TeleprinterCode::Ccitt2Mirrored));
    v.push_back(Teleprinter("ccitt1", "text to CCITT-1 (Baudot) teleprinter code", TeleprinterCode::Ccitt1));
    Command ascii{
        "ascii", "list the decimal and hexadecimal code of every character",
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
        if (!a.flag("--hex")) pieces.push_back([](TextView t) { return AsciiColumn(t, t.size(), false); });
        if (!a.flag("--decimal")) pieces.push_back([](TextView t) { return AsciiColumn(t, t.size(), true); });
        return pieces;
    };
    ascii.checkOptions = [](const Args& a) {
        return a.flag("--decimal") && a.flag("--hex") ? std::string("--decimal and --hex exclude each other")
                                                      : std::string();
    };
    v.push_back(std::move(ascii));
    v.push_back(Piecewise(
        "binary", "text to eight-digit binary groups",
        "Writes every Windows-1252 byte, line breaks included, as eight binary\n"
        "digits (most significant first) followed by one space.",
        {[](TextView t) { return EncodeBinary(t); }}));
    v.push_back(Command{
        "binary-decode", "eight-digit binary groups to text",
        "A group is eight digits 0/1 directly followed by a space or the end of the\n"
        "input; in a longer run only the last eight count. Two results: the decoded\n"
        "characters and the decimal code of every group. No character decoded: the\n"
        "program's warning, exit code 1.",
        {},
        [](const Args& a) { return DecodedOrWarning(DecodeBinary(a.input), messages::kNoBinary); }});
    v.push_back(Command{
        "decimal-decode", "decimal codes (as listed by 'ascii --decimal') to text",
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the code converters: Polybius, spelling alphabets, teleprinter
// codes, Morse and Braille as text, ASCII / binary / decimal codes.
#include <array>
#include <functional>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/io.h"
#include "core/codes/ascii_codes.h"
#include "core/codes/braille.h"
#include "core/codes/decoders.h"
#include "core/codes/morse.h"
#include "core/codes/polybius.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/cp1252.h"
#include "core/messages.h"

namespace lettrix::cli {
namespace {

// Wraps a single text as the sole result. The text is taken by value and moved in, so a caller
// that hands over a temporary pays for no copy.
Result One(Text text) {
    Result r;
    r.texts.push_back(std::move(text));
    return r;
}

// The order matters: first becomes the first result and second the second. For binary-decode and
// decimal-decode that means the characters come before the list of codes.
Result Two(TwoTexts texts) {
    Result r;
    r.texts.push_back(std::move(texts.first));
    r.texts.push_back(std::move(texts.second));
    return r;
}

// Leaves the texts empty, so a result carries either texts or a warning here, not both. The view
// is copied into an owned Text, and the result therefore does not depend on how long the message
// lives.
Result Warning(TextView message) {
    Result r;
    r.warning = Text(message);
    return r;
}

// A decoder's result, or its warning when it decoded no character.
Result DecodedOrWarning(Text decoded, TextView warning) {
    // Emptiness is the whole test: a decoder that skips part of its input but yields at least one
    // character counts as a success, and nothing is said about the rest.
    return decoded.empty() ? Warning(warning) : One(std::move(decoded));
}

// Only the first text decides. When no character was decoded the second text is dropped with it,
// even if it holds something, so the user sees the warning instead of a lone list of codes.
Result DecodedOrWarning(TwoTexts decoded, TextView warning) {
    return decoded.first.empty() ? Warning(warning) : Two(std::move(decoded));
}

// A conversion of every character on its own: the driver streams it.
Command Piecewise(std::string name, std::string summary, std::string description, std::vector<Command::Piece> results) {
    // The two empty braces mean no options and no function that works on the whole input; the work
    // is done through piecewise alone. The caller adds writes afterwards when the encoder skips
    // characters.
    Command c{std::move(name), std::move(summary), std::move(description), {}, {}};
    // The closure owns the vector and returns a copy on each call, the options being ignored.
    // Pieces given here must therefore keep no state: whatever they captured would be shared by
    // all copies and carry over from one run to the next. That is why spell builds its pieces in
    // its own piecewise.
    c.piecewise = [results = std::move(results)](const Args&) { return results; };
    return c;
}

// Feeds the text block by block to one encoder, which lives as long as the scanner. The case in
// force has to survive the border between blocks: if a block ends in digits and the next begins
// with a digit, no second shift group is due.
class TeleprinterFiguresScanner final : public TextScanner {
public:
    explicit TeleprinterFiguresScanner(TeleprinterCode code) : encoder_(code) {}
    void Feed(TextView piece, Text& out) override { encoder_.Feed(piece, out); }
    // Nothing is asked of the encoder at the end of the text, so whatever Feed is given must be
    // written out by that same call. An encoder that held characters back would lose them here.
    void Finish(Text&) override {}

private:
    TeleprinterFiguresEncoder encoder_;
};

// Builds one encoder command with two ways of working: plain encoding through piecewise, and
// --figures through the scanner. The code is captured by value in each function, because they are
// called long after this one has returned.
Command Teleprinter(std::string name, std::string summary, TeleprinterCode code) {
    const bool ccitt1 = code == TeleprinterCode::Ccitt1;
    // The help text depends on the code in two ways only: CCITT-1 has its own wording, and both
    // CCITT-2 variants share the ITA2 wording. A new TeleprinterCode would silently get the ITA2
    // text.
    Command c{std::move(name),
              std::move(summary),
              ccitt1 ? "Writes each character as a five-unit group of 0 and 1 followed by one\n"
                       "space. Only A-Z, the space and the digits have groups; the digits share\n"
                       "the groups of letters. --figures writes the figure blank 01000 before\n"
                       "digits and the letter blank 10000 before letters that follow them, and a\n"
                       "space as the blank of the current case, as ccitt1-decode reads them;\n"
                       "small letters are written as capitals."
                     : "Writes each character as a five-unit group of 0 and 1 followed by one\n"
                       "space. Only A-Z and the space have groups (the letters case of ITA2).\n"
                       "--figures writes ITA2 in full: the figures case too (digits and\n"
                       "- ? : ( ) . , ' = / +), each case change as its shift group (LTRS 11111,\n"
                       "FIGS 11011), line breaks as CR LF (00010 01000) and small letters as\n"
                       "capitals. Characters without a group are skipped and named on standard\n"
                       "error.",
              {Option{"--figures", "", 0, 0, false,
                      ccitt1 ? "letter and figure blanks: digits apart from letters"
                             : "ITA2 in full: figures case with shift groups, CR LF"}},
              {}};
    c.piecewise = [code](const Args& a) {
        std::vector<Command::Piece> pieces;
        // With --figures the vector stays empty, which leaves the work to the scanner. Plain
        // encoding treats each character alone and can be cut anywhere, but the figures case
        // depends on the characters before it and cannot be a stateless piece.
        if (!a.flag("--figures"))
            pieces.emplace_back([code](TextView t) { return EncodeTeleprinter(t, t.size(), code); });
        return pieces;
    };
    // Set whether or not --figures is given; the option is looked at in piecewise. Each call makes
    // a fresh scanner, so a run starts without the case left by an earlier one.
    c.scanner = [code](const Args&) { return std::make_unique<TeleprinterFiguresScanner>(code); };
    // The table must follow the option: a digit has no group in plain CCITT-2 and is named as
    // skipped, but with --figures it is written. A fixed table would give wrong notes for one of
    // the two modes.
    c.writes = [code](const Args& a) { return TeleprinterWrites(code, a.flag("--figures")); };
    return c;
}

// The skipped characters of an encoder that ignores its options.
std::function<std::array<bool, 256>(const Args&)> Writes(std::array<bool, 256> (*writes)()) {
    // Adapts a function without parameters to the signature the commands expect. Only the function
    // pointer is captured, and the table is fetched at each call. Use it just where no option
    // changes which characters are written; ccitt2 and spell need functions of their own.
    return [writes](const Args&) { return writes(); };
}

// Runs one BrailleEncoder over all blocks. Letter groups, number signs and letter signs depend on
// neighbouring characters, so the encoder's state must outlast a block. Feed may be called
// repeatedly, then Finish once at the end of the text.
class BrailleScanner final : public TextScanner {
public:
    BrailleScanner(BrailleForm form, bool groups) : encoder_(form, groups), utf8_(form == BrailleForm::Unicode) {}
    void Feed(TextView piece, Text& out) override { encoder_.Feed(piece, out); }
    // Passes the output on, unlike the teleprinter scanner, so that the encoder can still write
    // what it owes when the text ends. Leaving this call out could cut off the end of the result.
    void Finish(Text& out) override { encoder_.Finish(out); }
    // Tells the caller that the output is UTF-8 already and must not be converted again as
    // Windows-1252 text. Dot numbers, spaces and slashes are plain ASCII, so the answer is false
    // for that form.
    bool WritesUtf8() const override { return utf8_; }

private:
    BrailleEncoder encoder_;
    bool utf8_;
};

// The spelling lists of the options --international and --german.
struct SpellingChoice {
    const char* name;
    SpellingList list;
};
// The first entry is the default that FindList returns when the option is absent, so the order is
// part of the behaviour. A new name also has to go into the message of spell.checkOptions and into
// the option's help.
constexpr SpellingChoice kInternationalLists[] = {{"classic", SpellingList::ProgramInternational},
                                                  {"icao", SpellingList::Icao}};
constexpr SpellingChoice kGermanLists[] = {{"classic", SpellingList::ProgramGerman},
                                           {"din5009", SpellingList::Din5009},
                                           {"din5009-2022", SpellingList::Din5009of2022}};

// Looks up the value of an option in one of the tables above. An absent option gives the first
// entry, a known name its entry, and an unknown name nullptr. Names are compared whole and with
// case, so "ICAO" is not found and "din5009" does not match "din5009-2022". The pointer leads into
// a constant table and must not be freed.
template <std::size_t N>
const SpellingChoice* FindList(const SpellingChoice (&lists)[N], const Args& a, const std::string& option) {
    const auto it = a.texts.find(option);
    if (it == a.texts.end()) return &lists[0];
    for (const SpellingChoice& c : lists)
        if (it->second == c.name) return &c;
    return nullptr;
}

// A decoder of tokens: the decoded text, or the warning (exit code 1) when
// no token was decoded; tokens it does not know stay in the text between
// brackets, and their number is noted on standard error.
int WriteDecoded(const DecodedText& decoded, const TokenDecoder& d, const Args& a, Output& out, std::ostream& err) {
    // Checked before any text is written: input made up of unknown tokens alone, such as the
    // single word BRAVOO for spell-decode, gives the warning and exit code 1, not "[BRAVOO]" on
    // the output.
    if (decoded.known == 0) {
        out.Flush();
        err << NotePrefix(a.command) << Cp1252ToUtf8(d.none) << "\n";
        return 1;
    }
    out.WriteText(decoded.text, a.raw);
    // The closing line break is for display. With --raw it would be an extra byte that was not in
    // the decoded text, so it is left out.
    if (!a.raw) out.Write("\n");
    // Flushed before the note, so that where both streams go to the same place the text stands
    // ahead of the remark about it.
    out.Flush();
    if (decoded.unknown > 0)
        err << NotePrefix(a.command) << Cp1252ToUtf8(messages::UnknownTokens(decoded.unknown, d.one, d.many)) << "\n";
    // Unknown tokens do not make the run fail once something was decoded. One good token and five
    // unknown ones still give exit code 0, with the note as the only sign.
    return 0;
}

Command Decoder(std::string name, std::string summary, std::string description, TokenDecoder d) {
    Command c{std::move(name), std::move(summary), std::move(description), {}, {}};
    // Reads the whole input before decoding, since a token could otherwise be cut in two at the
    // border of a block. The TokenDecoder is captured as a copy, so the command does not depend on
    // the life of the caller's object. The same copy supplies both the decode function and the
    // wording of the notes.
    c.write = [d](const Args& a, Input& input, Output& out, std::ostream& err) {
        return WriteDecoded(d.decode(ReadWholeText(input, a.raw)), d, a, out, err);
    };
    return c;
}

// Joins the help shared by the teleprinter decoders with the part that belongs to one code. The
// shared text ends without a line break, so extra has to bring its own at the start.
Command TeleprinterDecoder(std::string name, std::string summary, const std::string& extra, const TokenDecoder& code) {
    return Decoder(std::move(name), std::move(summary),
                   "Reads five-unit groups of 0 and 1, separated by spaces, tabs or line\n"
                   "breaks, as the encoder writes them; line breaks are kept. A token that is\n"
                   "no group, or a group without a character in the current case, stays in\n"
                   "brackets (\"[0101]\"), their number is noted on standard error. No group\n"
                   "decoded: the program's warning, exit code 1." +
                       extra,
                   code);
}

}  // namespace

std::vector<Command> CodeCommands() {
    std::vector<Command> v;
    Command polybius5 = Piecewise("polybius5", "text to Polybius pairs in the 5 x 5 square",
                                  "Writes each letter A-Z as its row and column digit and one space; I and J\n"
                                  "share the pair 24. Lower-case letters, digits and every other character\n"
                                  "add nothing; they are named on standard error.",
                                  {[](TextView t) { return EncodePolybius5(t, t.size()); }});
    // Piecewise leaves writes unset, so it is added before the command is moved into the list. The
    // same pattern returns for polybius6, morse and braille; after the move the local object must
    // not be used.
    polybius5.writes = Writes(&Polybius5Writes);
    v.push_back(std::move(polybius5));
    Command polybius6 = Piecewise("polybius6", "text to Polybius pairs in the 6 x 6 square",
                                  "Writes each letter A-Z and digit 0-9 as its row and column digit and one\n"
                                  "space. Every other character adds nothing; they are named on standard\n"
                                  "error.",
                                  {[](TextView t) {
                                      // This encoder appends to a text it is given instead of
                                      // returning one, so the lambda supplies an empty one for
                                      // each block. Reusing a text between calls would repeat the
                                      // earlier output.
                                      Text out;
                                      EncodePolybius6(t, t.size(), out);
                                      return out;
                                  }});
    polybius6.writes = Writes(&Polybius6Writes);
    v.push_back(std::move(polybius6));
    // Decoding works on a.input as a whole, not by pieces: a pair counts only if a space or the
    // end of the input follows, and the end of a block would look like the end of the input.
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
    // The literal is broken after \x9C on purpose. A hex escape takes in all hex digits that
    // follow, so the B and E of BERMUT would become part of it. The help of spell-decode is split
    // for the same reason. The closing true of both options marks them as taking a value, which
    // then stands in a.texts.
    Command spell{"spell",
                  "spell the letters in the international and the German alphabet",
                  "Two results: the international spelling words (ALPHA BETA ...) and the\n"
                  "German ones (ANTON BERTA ...), each word followed by one space; these\n"
                  "lists (classic) spell only A-Z. --international icao writes the ICAO\n"
                  "alphabet (ALFA BRAVO ... JULIETT ... X-RAY), --german din5009 the DIN 5009\n"
                  "words of 1983 (ANTON ... ULRICH VIKTOR ... ZACHARIAS, \xC3\x84RGER \xC3\x96KONOM\n"
                  "\xC3\x9C"
                  "BERMUT ESZETT, SCHULE for SCH and CHARLOTTE for CH), --german\n"
                  "din5009-2022 the city names of DIN 5009:2022 (AACHEN BERLIN ... ZWICKAU,\n"
                  "UMLAUT AACHEN for \xC3\x84); these also spell small letters as capitals.\n"
                  "Characters without a word, spaces and line breaks among them, are skipped\n"
                  "and named on standard error.",
                  {Option{"--international", "LIST", 0, 0, false, "classic (default) or icao", true},
                   Option{"--german", "LIST", 0, 0, false, "classic (default), din5009 or din5009-2022", true}},
                  {}};
    // Returns an empty string when the options are fine, otherwise the error text. FindList gives
    // nullptr only if the option is present with an unknown name, so at() cannot throw here. With
    // two bad values the international one is reported alone.
    spell.checkOptions = [](const Args& a) {
        if (FindList(kInternationalLists, a, "--international") == nullptr)
            return std::string("option --international needs classic or icao, not '") + a.texts.at("--international") +
                   "'";
        if (FindList(kGermanLists, a, "--german") == nullptr)
            return std::string("option --german needs classic, din5009 or din5009-2022, not '") +
                   a.texts.at("--german") + "'";
        return std::string();
    };
    spell.piecewise = [](const Args& a) {
        // Dereferenced without a test, here and in writes below: both count on checkOptions having
        // turned down unknown names first. Calling them with unchecked options would dereference a
        // null pointer.
        const SpellingList international = FindList(kInternationalLists, a, "--international")->list;
        const SpellingList german = FindList(kGermanLists, a, "--german")->list;
        // The encoders carry a possible letter group (DIN 5009: SCH, CH) from
        // one block to the next; the empty text at the end ends it.
        auto piece = [](SpellingList list) -> Command::Piece {
            // The encoder sits behind a shared pointer so that copies of the piece continue the
            // same state, and so that the lambda's constant call operator can still change it.
            // Each list gets its own encoder, and each call of piecewise makes new ones. With
            // din5009, a block ending in S and a next one starting with CH can thus give SCHULE.
            return [encoder = std::make_shared<SpellingEncoder>(list)](TextView t) {
                Text out;
                // An empty text is the signal for the end, not an empty block. Passing one in the
                // middle would close a pending S or C too early and spell it as a single letter.
                if (t.empty())
                    encoder->Finish(out);
                else
                    encoder->Feed(t, out);
                return out;
            };
        };
        return std::vector<Command::Piece>{piece(international), piece(german)};
    };
    spell.writes = [](const Args& a) {
        // A character counts as skipped when either list has no word for it;
        // the words of spaces and line breaks run on, so they are named too.
        const auto first = SpellingWrites(FindList(kInternationalLists, a, "--international")->list);
        const auto second = SpellingWrites(FindList(kGermanLists, a, "--german")->list);
        std::array<bool, 256> both{};
        // The index is the Windows-1252 byte. With --german din5009 and the classic international
        // list, byte 196 (Ä) has a German word but no international one: false and true give
        // false, and the character is named as skipped although the second result spells it.
        for (std::size_t b = 0; b < 256; ++b) both[b] = first[b] && second[b];
        return both;
    };
    v.push_back(std::move(spell));
    v.push_back(Teleprinter("ccitt2", "text to CCITT-2 (Murray) teleprinter code", TeleprinterCode::Ccitt2));
    v.push_back(Teleprinter("ccitt2-mirrored", "text to CCITT-2 teleprinter code, units 5 to 1",
                            TeleprinterCode::Ccitt2Mirrored));
    v.push_back(Teleprinter("ccitt1", "text to CCITT-1 (Baudot) teleprinter code", TeleprinterCode::Ccitt1));
    // Kept in a variable because two decoders use it, the mirrored one with a sentence added. It
    // starts with a line break since TeleprinterDecoder appends it directly to the shared help.
    const std::string ita2 = "\nITA2 in full: the text starts in the letters case; FIGS 11011 and LTRS 11111\n"
                             "change the case, the figures case gives the digits and - ? : ( ) . , ' = / +,\n"
                             "WRU and the bell as <WRU> and <BELL>. CR 00010, LF 01000 and CR LF are one\n"
                             "line break; NUL 00000 gives nothing.";
    v.push_back(
        TeleprinterDecoder("ccitt2-decode", "CCITT-2 (Murray) teleprinter groups to text", ita2, kCcitt2Decoder));
    v.push_back(TeleprinterDecoder("ccitt2-mirrored-decode", "CCITT-2 groups, units 5 to 1, to text",
                                   ita2 + " Every group is read backwards.", kCcitt2MirroredDecoder));
    v.push_back(TeleprinterDecoder("ccitt1-decode", "CCITT-1 (Baudot) teleprinter groups to letters",
                                   "\nCCITT-1 shares its groups between letters and digits: in the letters\n"
                                   "case every group decodes to its letter (00100 gives A, not 1). The\n"
                                   "figure blank 01000 changes to the figures case (00100 gives 1), the\n"
                                   "letter blank 10000 back; the blank of the current case is a space.",
                                   kCcitt1Decoder));
    v.push_back(Decoder("spell-decode", "spelling words (international or German) to letters",
                        "Reads spelling words in any case, separated by spaces, tabs, commas or\n"
                        "line breaks: the program's lists (ALPHA, BETA ...; ANTON, BERTA ...), the\n"
                        "ICAO alphabet (ALFA or ALPHA, BRAVO, JULIETT or JULIET, X-RAY or XRAY ...),\n"
                        "DIN 5009 of 1983 (JULIUS, KAUFMANN ..., \xC3\x84RGER, \xC3\x96KONOM, \xC3\x9C"
                        "BERMUT,\n"
                        "ESZETT, CHARLOTTE for CH, SCHULE for SCH) and DIN 5009:2022 (AACHEN ...\n"
                        "ZWICKAU, \"UMLAUT AACHEN\" for \xC3\x84, also UMLAUT-AACHEN or the two on\n"
                        "two lines). Words with \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F also read as typed without them\n"
                        "(CAESAR, KOELN, DUESSELDORF). Each gives its letters, line breaks are\n"
                        "kept. A word of no list stays in brackets (\"[BRAVOO]\"), their number\n"
                        "is noted on standard error. No word decoded: the program's warning, exit 1.",
                        kSpellingDecoder));
    // Each sign ends with its own space and depends on no neighbour, so blocks can be encoded
    // separately and simply joined: "A B" gives ".- / -... " wherever it is cut.
    Command morse =
        Piecewise("morse", "text to Morse code (ITU), dots and dashes",
                  "Writes each character with a Morse sign as dots and dashes followed by\n"
                  "one space, a space as \"/ \", so that words stand apart by \" / \". The\n"
                  "signs of ITU-R M.1677-1 (A-Z, 0-9, . , : ? ' - / ( ) \" = + @ and \xC3\x89),\n"
                  "the German \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F and ; -.-.-.; small letters as capitals. Line\n"
                  "breaks are kept; other characters are skipped and named on standard\n"
                  "error.",
                  {[](TextView t) { return EncodeMorse(t); }});
    morse.writes = Writes(&MorseWrites);
    v.push_back(std::move(morse));
    v.push_back(Decoder("morse-decode", "Morse code (dots and dashes) to text",
                        "Reads signs of \".\" and \"-\" (also the middle dot, \"_\" and the en dash)\n"
                        "separated by spaces or tabs; \"/\" is a space between words, line breaks are\n"
                        "kept. ---- reads as CH; the procedure signs ...-.- -.-.- ...-. .-... and\n"
                        "the error sign (eight dots) as <SK> <KA> <VE> <AS> <HH>. An unknown sign\n"
                        "stays in brackets, their number is noted on standard error. No sign\n"
                        "decoded: the program's warning, exit code 1.",
                        kMorseDecoder));
    // Has a scanner and no pieces, because a cell can depend on what stands before or after it.
    // For "12a" the cells are 3456 1 12 6 1: one number sign for the run, 1 and 2 as the cells of
    // A and B, then the letter sign, without which the a would read as another 1.
    Command braille{
        "braille",
        "text to Braille cells as dot numbers (or Unicode cells)",
        "Writes the text in German Braille (Basisschrift): each cell as its raised\n"
        "dots (\"145\" for D) followed by one space, a space as \"/ \". A-Z (a-z as\n"
        "A-Z), \xC3\x84 345, \xC3\x96 246, \xC3\x9C 1256, \xC3\x9F 2346; the letter groups AU EU EI \xC3\x84U\n"
        "IE CH SCH ST as their single cells (--letters: one cell per letter); one\n"
        "number sign 3456 before a run of digits, the letter sign 6 before a-j\n"
        "after a number; the marks . , ; : ? ! - ( ) / \" and the German \xE2\x80\x9E \xE2\x80\x9C\n"
        "as the cells of \". Line breaks are kept; other characters are skipped and\n"
        "named on standard error. --unicode writes Unicode Braille cells (U+2800\n"
        "block) in UTF-8 instead, the cells side by side and a space as the blank\n"
        "cell U+2800; it cannot go with --raw.",
        {Option{"--unicode", "", 0, 0, false, "Unicode Braille cells instead of dot numbers"},
         Option{"--letters", "", 0, 0, false, "one cell per letter, no letter groups"}},
        {}};
    braille.checkOptions = [](const Args& a) {
        return a.flag("--unicode") && a.raw ? std::string("--unicode writes UTF-8 and cannot go with --raw")
                                            : std::string();
    };
    braille.scanner = [](const Args& a) {
        // The second argument switches letter groups on, so the flag is negated: without
        // --letters, SCH becomes one cell, and with it three.
        return std::make_unique<BrailleScanner>(a.flag("--unicode") ? BrailleForm::Unicode : BrailleForm::Dots,
                                                !a.flag("--letters"));
    };
    // One table serves all option settings: --unicode and --letters change how a character is
    // written, not whether it is.
    braille.writes = Writes(&BrailleWrites);
    v.push_back(std::move(braille));
    const TokenDecoder& brailleCells = kBrailleDecoder;
    Command brailleDecode = Decoder("braille-decode", "Braille cells (dot numbers or Unicode cells) to text",
                                    "Reads cells written as dot numbers (\"145\", digits 1-6 in any order)\n"
                                    "separated by spaces or tabs, \"/\" between words, as 'braille' writes them;\n"
                                    "without --raw also Unicode Braille cells (U+2800 block): the blank cell\n"
                                    "U+2800 is a space, and so is a space next to a cell. German Braille:\n"
                                    "letters as capitals, the group cells as their letters (156 is SCH). The\n"
                                    "number sign 3456 makes the cells of A-J digits up to the end of the\n"
                                    "number; a number sign before every digit reads too. Dot 5 then dot 2 is\n"
                                    "\"/\", dots 2356 are \"(\" and \")\" by turns. A cell that is no sign stays\n"
                                    "in brackets, their number is noted on standard error. No sign decoded:\n"
                                    "the program's warning, exit code 1.",
                                    brailleCells);
    // Replaces the function that Decoder has just set; the name and help stay. The general version
    // would convert the input to Windows-1252 first, a character set without Braille cells, so
    // Unicode cells have to be decoded from the UTF-8 bytes directly.
    brailleDecode.write = [](const Args& a, Input& input, Output& out, std::ostream& err) {
        // The input is held once, as it came; only the decoded text is made.
        DecodedText decoded;
        {
            // The true is deliberate even without --raw: it keeps the bytes unconverted. The inner
            // block frees this text before WriteDecoded runs, so input and output are not both
            // held during writing.
            const Text text = ReadWholeText(input, true);
            // With --raw the bytes are Windows-1252 and only dot numbers can occur; otherwise they
            // are UTF-8 and may hold both notations.
            decoded = a.raw ? DecodeBraille(text) : DecodeBrailleUtf8(text);
        }
        return WriteDecoded(decoded, kBrailleDecoder, a, out, err);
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
    // Each flag removes the other listing, so no flag gives both, decimal first: A becomes "65 "
    // in one result and "41 " in the other. Both flags together would leave no piece at all, which
    // is why checkOptions rejects that pair. There is no writes table, as every byte has a code
    // and nothing is skipped.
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
    // Needs no writes table either: each byte has its eight digits, A for example "01000001 ".
    // Since each group carries its own space, the results of separate blocks join without further
    // care.
    v.push_back(Piecewise("binary", "text to eight-digit binary groups",
                          "Writes every Windows-1252 byte, line breaks included, as eight binary\n"
                          "digits (most significant first) followed by one space.",
                          {[](TextView t) { return EncodeBinary(t); }}));
    // Taking the last eight digits of a run means that "101000001" still reads as 01000001 and
    // gives A with the code 65. The input is used whole so that no group is split.
    v.push_back(Command{"binary-decode",
                        "eight-digit binary groups to text",
                        "A group is eight digits 0/1 directly followed by a space or the end of the\n"
                        "input; in a longer run only the last eight count. Two results: the decoded\n"
                        "characters and the decimal code of every group. No character decoded: the\n"
                        "program's warning, exit code 1.",
                        {},
                        [](const Args& a) { return DecodedOrWarning(DecodeBinary(a.input), messages::kNoBinary); }});
    // The value limit and the digit rule work together: "65" and "065" give A, while "300" is
    // above 255 and "0065" has too many digits, so neither is a code.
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

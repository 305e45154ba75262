// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the ciphers: the Enigma machine, ADFGX / ADFGVX, Caesar and
// Vigenère.
#include <array>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/io.h"
#include "core/ciphers/adfgvx.h"
#include "core/ciphers/enigma_machine.h"
#include "core/ciphers/shift_ciphers.h"
#include "core/cp1252.h"
#include "core/messages.h"
#include "core/text_file.h"

namespace lettrix::cli {
namespace {

// The value of a text option as Windows-1252 (read as UTF-8 when it is
// valid UTF-8, else as Windows-1252 bytes already), or empty when it was not
// given.
Text TextOption(const Args& a, const std::string& name) {
    // An option that was not given and one that was given empty look the same to the caller: both
    // yield an empty text. EnigmaKeyFromArgs takes that as "keep the default".
    const auto it = a.texts.find(name);
    if (it == a.texts.end()) return {};
    // The ü of "B-dünn" arrives as the two bytes C3 BC in UTF-8 and becomes the one byte FC. A
    // lone FC is not valid UTF-8 and is kept as it is. Plain ASCII comes out the same either way.
    return IsValidUtf8(it->second) ? Utf8ToCp1252(it->second) : Text(it->second);
}

// A value of the user's, quoted for a message on the terminal.
std::string Quoted(TextView value) {
    // Converted back to UTF-8 because usage messages are written to standard error without any
    // further conversion.
    std::string quoted(1, '\'');
    quoted += Cp1252ToUtf8(value);
    quoted += '\'';
    return quoted;
}

// The key the options describe; a usage error message, or empty.
std::string EnigmaKeyFromArgs(const Args& a, EnigmaKey& key) {
    EnigmaModel model = EnigmaModel::I;
    if (const Text name = TextOption(a, "--model"); !name.empty() && !ParseEnigmaModel(name, model))
        return "option --model needs I, M3 or M4, not " + Quoted(name);
    key = DefaultEnigmaKey(model);
    // Only the name is read here. The parser is not given the model, so whether the reflector fits
    // it is left to CheckEnigmaKey at the end.
    if (const Text name = TextOption(a, "--reflector"); !name.empty() && !ParseEnigmaReflector(name, key.reflector))
        return "option --reflector needs A, B, C, B-thin (B-d\xC3\xBCnn) or C-thin (C-d\xC3\xBCnn), not " +
               Quoted(name);
    // Rings and start positions default to 01 and A for every rotor given.
    EnigmaCheck check;
    // A default-made `check` counts as passed; otherwise a key made of defaults alone would never
    // get through.
    if (const Text list = TextOption(a, "--rotors"); !list.empty()) {
        check = ParseEnigmaRotors(list, key);
        // Fits both lists to the number of rotors just given, with 0 standing for ring 01 and
        // window letter A. This must come before --rings and --start are read, or it would wipe
        // out their values.
        key.rings.assign(key.rotors.size(), 0);
        key.positions.assign(key.rotors.size(), 0);
    }
    // Each step runs only while `check` is still good, so the message is about the first problem
    // and a later success cannot cover it up.
    if (const Text list = TextOption(a, "--rings"); check && !list.empty()) check = ParseEnigmaRings(list, key);
    if (const Text list = TextOption(a, "--start"); check && !list.empty()) check = ParseEnigmaPositions(list, key);
    // An empty --plugs: no plugs, as without the option.
    if (const Text list = TextOption(a, "--plugs"); check) check = ParseEnigmaPlugs(list, key);
    // The parsers see one list each. This looks at the whole key, including the defaults that were
    // mixed with the options given.
    if (check) check = CheckEnigmaKey(key);
    if (!check) return Cp1252ToUtf8(EnigmaProblemText(check));
    return {};
}

// One machine serves the whole input: the rotors it has turned in one Feed stand where the next
// Feed goes on, so the cuts between blocks leave no mark. Whatever a piece gives is appended at
// once, which is why Finish has nothing to do.
class EnigmaScanner final : public TextScanner {
public:
    EnigmaScanner(const EnigmaKey& key, std::size_t group) : machine_(key), group_(group) {}
    void Feed(TextView piece, Text& out) override { machine_.Encipher(piece, out, group_); }
    void Finish(Text&) override {}

private:
    EnigmaMachine machine_;
    std::size_t group_;
};

// Describes the command through the scanner way of Convert: `checkOptions` refuses a bad key
// before any input is read, `scanner` builds the machine, and `writes` with `nothingWarning`
// supplies the notes. `run` stays empty.
Command EnigmaCommand() {
    Command c{
        "enigma-machine",
        "encipher or decipher with the Enigma I, M3 or M4",
        "Enciphers the letters A-Z (small letters as capitals) as the machine\n"
        "does, with the middle rotor's double step; the same key deciphers. Lists\n"
        "run from left to right, separated by commas: --rotors II,IV,V or, on the\n"
        "M4, Beta,II,IV,I; --rings 01,13,22 or AMV; --start BLA; --plugs \"AV BS CG\".\n"
        "Defaults: model I, reflector B (B-thin on the M4), rotors I,II,III\n"
        "(Beta,I,II,III), rings 01, start A, no plugs, groups of five. Spaces, tabs\n"
        "and line breaks are read over; every other character (digits, umlauts,\n"
        "form feeds, no-break spaces ...) is skipped and named on standard error,\n"
        "and an input without a letter is a warning (exit 1). A key the model\n"
        "cannot take is a usage error (exit 2).",
        {Option{"--model", "MODEL", 0, 0, false, "I (default), M3 or M4", true},
         Option{"--reflector", "NAME", 0, 0, false,
                "A (I), B, C (I, M3) or B-thin, C-thin (M4; also B-d\xC3\xBCnn, C-d\xC3\xBCnn)", true},
         Option{"--rotors", "LIST", 0, 0, false, "the rotors left to right, e.g. I,II,III", true},
         Option{"--rings", "LIST", 0, 0, false, "ring settings 01-26 or A-Z, e.g. 01,01,01", true},
         Option{"--start", "LETTERS", 0, 0, false, "the start letters in the windows, e.g. AAA", true},
         Option{"--plugs", "PAIRS", 0, 0, false, "plugboard pairs, up to 13, e.g. \"AB CD\" (\"\": none)", true, true},
         Option{"--groups", "N", 0, 1000000, false, "letters per group (default 5, 0: no groups)"}},
        {}};
    // Builds a key only for the message and throws the key away. The scanner below makes it again
    // from the same options, so both must go through EnigmaKeyFromArgs.
    c.checkOptions = [](const Args& a) {
        EnigmaKey key;
        return EnigmaKeyFromArgs(a, key);
    };
    c.scanner = [](const Args& a) {
        EnigmaKey key;
        // The message can be ignored here: ParseArguments has already called `checkOptions` with
        // these options and stopped if there was one.
        EnigmaKeyFromArgs(a, key);
        // The range 0 to 1000000 was checked during parsing, so the cast cannot meet a negative
        // number. Without the option the groups have five letters.
        return std::make_unique<EnigmaScanner>(key, static_cast<std::size_t>(a.value("--groups", 5)));
    };
    c.writes = [](const Args&) { return EnigmaTakes(); };
    // With "123" as input the scanner writes nothing, so the digits are named first, then this
    // warning follows and the exit code is 1.
    c.nothingWarning = messages::kNothingToEncipher;
    return c;
}

// The keys of ADFGX / ADFGVX from the options; a usage error message, or empty.
std::string AdfgvxKeys(const Args& a, AdfgvxSize size, Text& square, Text& transposition) {
    // Fills both output texts from the options. They are complete only when the returned message
    // is empty: a bad transposition key returns before `square` is set, so a caller must not use
    // it then.
    const Text squareKey = TextOption(a, "--square");
    const Text columnKey = TextOption(a, "--transposition");
    if (squareKey.empty()) return "option --square KEY is required";
    if (columnKey.empty()) return "option --transposition KEY is required";
    // The test is on what is left of the key for this square. "123" leaves nothing for the 5 x 5
    // square, which holds letters only, but is a good key for the 6 x 6 one.
    if (AdfgvxSquareKey(squareKey, size).empty())
        return std::string("option --square needs a key with at least one ") +
               (size == AdfgvxSize::Five ? "letter" : "letter or digit") + ", not " + Quoted(squareKey);
    // Handed out in its reduced form, which is what the cipher functions are given; the text the
    // user typed is used only in the message.
    transposition = TranspositionKey(columnKey);
    if (transposition.empty())
        return "option --transposition needs a key with at least one letter or digit, not " + Quoted(columnKey);
    square = AdfgvxSquare(squareKey, size);
    return {};
}

// Writes the deciphered text, notes a lone last label; no label at all is
// the warning of exit code 1.
int WriteAdfgvxDecoded(const Args& a, AdfgvxSize size, Input& input, Output& out, std::ostream& err) {
    // The returned message is not looked at, since `checkOptions` has already refused bad keys
    // before the input was opened.
    Text square;
    Text transposition;
    AdfgvxKeys(a, size, square, transposition);
    // Needs the whole input at once: the lengths of the columns follow from the total number of
    // labels, so no block can be deciphered on its own.
    const AdfgvxResult r = DecipherAdfgvx(ReadWholeText(input, a.raw), square, transposition, size);
    const char* name = size == AdfgvxSize::Five ? "adfgx" : "adfgvx";
    // Both conditions are needed. A single label also gives no text, but it is counted in
    // `skipped`; that input goes on to the note below and exit code 0.
    if (r.text.empty() && r.skipped == 0) {
        out.Flush();
        err << "lettrix-cli " << name << ": Die Eingabeseite enth\xC3\xA4lt keine Buchstaben "
            << (size == AdfgvxSize::Five ? "A D F G X" : "A D F G V X") << ".\n";
        return 1;
    }
    out.WriteText(r.text, a.raw);
    if (!a.raw) out.Write("\n");
    // Flushed before the note, so that the note follows the text when both go to the same
    // terminal.
    out.Flush();
    if (r.skipped > 0)
        err << "lettrix-cli " << name << ": ein einzelner Buchstabe am Ende ergibt kein Zeichen und wurde \xC3\xBC"
            << "bersprungen.\n";
    return 0;
}

// Makes both commands, which differ in the size of the square and in their texts. Enciphering goes
// through `run` and deciphering through `write`; Convert asks `write` first.
Command AdfgvxCommand(AdfgvxSize size) {
    const bool five = size == AdfgvxSize::Five;
    Command c{
        five ? "adfgx" : "adfgvx",
        five ? "the ADFGX cipher (5 x 5 square, then a transposition)"
             : "the ADFGVX cipher (6 x 6 square, then a transposition)",
        std::string(five ? "The key square holds A-Z without J (J is enciphered as I), row by row:\n"
                           "the distinct letters of --square in order, then the rest of the\n"
                           "alphabet; rows and columns are labelled A D F G X. "
                         : "The key square holds A-Z and 0-9, row by row: the distinct letters and\n"
                           "digits of --square in order, then the rest of A-Z 0-9; rows and columns\n"
                           "are labelled A D F G V X. ") +
            "Each character becomes its\n"
            "row and column label; the labels are written row by row under the\n"
            "--transposition key and read out column by column in the alphabetical\n"
            "order of its letters (equal letters left to right), in groups of five.\n"
            "Spaces, tabs and line breaks are read over; every other character the\n"
            "square has no cell for is skipped and named on standard error, and an\n"
            "input without one is a warning (exit 1). --decode reads the labels\n"
            "back (any case, all else read over). In both keys \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F count as AE OE UE\n"
            "SS, small letters as capitals.",
        {Option{"--square", "KEY", 0, 0, true, "the keyword of the key square", true},
         Option{"--transposition", "KEY", 0, 0, true, "the keyword of the columnar transposition", true},
         Option{"--decode", "", 0, 0, false, "decipher the labels back into text"},
         Option{"--groups", "N", 0, 1000000, false, "labels per group (default 5, 0: no groups)"}},
        {}};
    // `size` is captured by value here and in the functions below: they are stored in the command
    // and called long after this parameter is gone.
    c.checkOptions = [size](const Args& a) {
        Text square;
        Text transposition;
        return AdfgvxKeys(a, size, square, transposition);
    };
    // Takes the whole text and not blocks, because the columns can be read out only when the last
    // row is in place. Just the text of the result is used; the skipped characters are counted by
    // the driver through `writes`.
    c.run = [size](const Args& a) {
        Text square;
        Text transposition;
        AdfgvxKeys(a, size, square, transposition);
        Result r;
        r.texts.push_back(
            EncipherAdfgvx(a.input, square, transposition, size, static_cast<std::size_t>(a.value("--groups", 5)))
                .text);
        return r;
    };
    // Deciphering writes itself, for its notes; enciphering counts what it skips.
    c.write = [size](const Args& a, Input& input, Output& out, std::ostream& err) {
        // Must decide from the options alone, before touching `input`: after -1 Convert reads the
        // input from its start for `run`.
        if (a.flag("--decode")) return WriteAdfgvxDecoded(a, size, input, out, err);
        return -1;
    };
    // Run looks at whether `writes` is set and not at --decode, so characters without a
    // Windows-1252 byte are left out of the input when deciphering too.
    c.writes = [size](const Args&) { return AdfgvxTakes(size); };
    c.nothingWarning = messages::kNothingToEncipher;
    return c;
}

// Keeps one cipher object for all pieces. A fresh one for each piece would start again at the
// first letter of the key, and the result would then depend on where the blocks are cut.
class VigenereScanner final : public TextScanner {
public:
    VigenereScanner(TextView key, bool decipher) : cipher_(key, decipher) {}
    void Feed(TextView piece, Text& out) override { cipher_.Feed(piece, out); }
    void Finish(Text&) override {}

private:
    Vigenere cipher_;
};

// Needs no memory between pieces, since each letter is moved on its own. There is no separate way
// to decipher: the caller passes 26 - N instead.
class CaesarScanner final : public TextScanner {
public:
    explicit CaesarScanner(int by) : by_(by) {}
    void Feed(TextView piece, Text& out) override { out += Caesar(piece, by_); }
    void Finish(Text&) override {}

private:
    int by_;
};

// Caesar and Vigenère keep every character, line breaks too. Without --raw
// the line break that ends the input ends its last line and is not part of
// the text: the result is written on a line of its own like every result,
// so that encoding and decoding in a pipe give the text back with one
// newline, not with one more at every step. The scanner holds back a line
// break at the end of each piece until more text follows it.
class FinalLineBreakDropped final : public TextScanner {
public:
    // Takes over the inner scanner, which sees the same text in other pieces: a line break may
    // reach it in a Feed of its own.
    explicit FinalLineBreakDropped(std::unique_ptr<TextScanner> inner) : inner_(std::move(inner)) {}
    // With "ab\r\n" and then "cd", the first call passes on "ab" and holds the break; the second
    // passes on the break and then "cd". If no second piece comes, the break is never passed on.
    void Feed(TextView piece, Text& out) override {
        // front() and back() below need at least one character. A break already held stays held,
        // since an empty piece brings no text after it.
        if (piece.empty()) return;
        if (!held_.empty()) {
            // A CR held alone joins an LF that starts the piece.
            if (held_ == "\r" && piece.front() == '\n') {
                // Happens when a block ends between the CR and the LF. The pair is held as one
                // break; otherwise the CR would be passed on and only the LF dropped at the end of
                // the input.
                held_ = "\r\n";
                piece.remove_prefix(1);
                if (piece.empty()) return;
            }
            // More text has come, so the held break was not the last one and belongs to the text.
            inner_->Feed(held_, out);
            held_ = {};
        }
        // CR LF is tested first because it ends in LF as well; the other order would leave its CR
        // in the text. The literals outlive the call, while a view into `piece` might not.
        if (piece.ends_with("\r\n"))
            held_ = "\r\n";
        else if (piece.back() == '\r')
            held_ = "\r";
        else if (piece.back() == '\n')
            held_ = "\n";
        // Takes off exactly what is held, and nothing when no branch matched. Only one break is
        // ever held: of "a\n\n" the inner scanner gets "a\n" now.
        piece.remove_suffix(held_.size());
        if (!piece.empty()) inner_->Feed(piece, out);
    }
    // Dropping the final line break happens here, by not passing `held_` on.
    void Finish(Text& out) override { inner_->Finish(out); }

private:
    std::unique_ptr<TextScanner> inner_;
    TextView held_;  // the line break held back: "", "\r", "\n" or "\r\n" (literals)
};

// With --raw the bytes have to come through exactly, the last line break included, so the scanner
// is returned as it is.
std::unique_ptr<TextScanner> ShiftScanner(const Args& a, std::unique_ptr<TextScanner> scanner) {
    if (a.raw) return scanner;
    return std::make_unique<FinalLineBreakDropped>(std::move(scanner));
}

}  // namespace

std::vector<Command> CipherCommands() {
    std::vector<Command> v;
    v.push_back(EnigmaCommand());
    v.push_back(AdfgvxCommand(AdfgvxSize::Five));
    v.push_back(AdfgvxCommand(AdfgvxSize::Six));
    Command caesar{"caesar",
                   "the Caesar cipher: every letter moved on by N places",
                   "Moves each letter A-Z and a-z N places on in the alphabet (Z wraps to A),\n"
                   "small letters staying small; --decode moves them back. Every other\n"
                   "character stays as it is. Without --raw the line break at the very end of\n"
                   "the input only ends its last line, so that\n"
                   "  lettrix-cli caesar --shift 3 | lettrix-cli caesar --shift 3 --decode\n"
                   "gives the text back with one newline. An empty input gives the program's\n"
                   "warning, exit code 1.",
                   {Option{"--shift", "N", 1, 25, true, "places to move on, 1-25"},
                    Option{"--decode", "", 0, 0, false, "move the letters back"}},
                   {}};
    caesar.scanner = [](const Args& a) {
        // --shift is required and lies between 1 and 25, so 26 - shift does too. With 3, decoding
        // moves on by 23: D, at place 3, comes to 26, which wraps to A.
        const int shift = static_cast<int>(a.value("--shift"));
        return ShiftScanner(a, std::make_unique<CaesarScanner>(a.flag("--decode") ? 26 - shift : shift));
    };
    caesar.emptyWarning = messages::kEmptyInput;
    // The same text as `emptyWarning`, for another case: an input that is only a line break does
    // give a block, but FinalLineBreakDropped keeps it back and nothing is written.
    caesar.nothingWarning = messages::kEmptyInput;
    v.push_back(std::move(caesar));
    Command vigenere{
        "vigenere",
        "the Vigenère cipher with a key word",
        "Moves each letter A-Z and a-z on by the key's letters in turn (A 0, B 1\n"
        "... Z 25), small letters staying small; the key moves on only at letters.\n"
        "--decode moves them back. Every other character stays as it is. The key\n"
        "holds only letters A-Z (any case); \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F in it count as AE OE UE SS.\n"
        "Without --raw the line break at the very end of the input only ends its\n"
        "last line, so that encoding and decoding in a pipe give the text back\n"
        "with one newline. An empty input gives the program's warning, exit code 1.",
        {Option{"--key", "KEY", 0, 0, true, "the key word, letters A-Z (\xC3\x84 as AE ...)", true},
         Option{"--decode", "", 0, 0, false, "decipher"}},
        {}};
    vigenere.checkOptions = [](const Args& a) {
        const Text key = TextOption(a, "--key");
        if (key.empty()) return std::string("option --key KEY is required");
        // The key must consist of letters only, so "AB1" is refused as a whole and not shortened
        // to "AB".
        if (VigenereKey(key).empty()) return "option --key needs letters only, not " + Quoted(key);
        // Written out as std::string() because the return type of the lambda is deduced from its
        // returns, which must all agree; a bare {} would not compile.
        return std::string();
    };
    vigenere.scanner = [](const Args& a) {
        // Makes the key anew from the options. It cannot be empty here, since `checkOptions` has
        // run on the same options.
        return ShiftScanner(a,
                            std::make_unique<VigenereScanner>(VigenereKey(TextOption(a, "--key")), a.flag("--decode")));
    };
    vigenere.emptyWarning = messages::kEmptyInput;
    // As for caesar, this covers an input that holds nothing but one line break.
    vigenere.nothingWarning = messages::kEmptyInput;
    v.push_back(std::move(vigenere));
    return v;
}

}  // namespace lettrix::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <new>
#include <ostream>
#include <stdexcept>

#include "cli/io.h"
#include "core/codes/code_table.h"
#include "core/cp1252.h"
#include "core/messages.h"
#include "core/utf8_input.h"

namespace lettrix::cli {
namespace {

// Drives the command-line tool from the argument list to the exit code. RunCli turns I/O and
// memory failures into a line on standard error and exit code 2; Run answers the general options,
// finds the command in one table, parses its arguments into an Args and opens the input. Convert
// then takes the first way that applies: the command's own `write`, block by block through pieces
// or a scanner, or the whole text through `run`. The input gathers the characters without a
// Windows-1252 byte while it is read, so the notes about them come after the conversion, and the
// output is flushed before those notes.
constexpr const char* kUsage = "usage: lettrix-cli COMMAND [OPTIONS] [FILE]";

// Built on the first call and kept until the program ends, so the pointers FindCommand hands out
// stay valid. The order of the six functions in the braces is the order of the overview.
const std::vector<Command>& AllCommands() {
    static const std::vector<Command> all = [] {
        std::vector<Command> v;
        // Each function returns its vector by value, and that temporary lives as long as the inner
        // loop, so its entries can be moved out instead of copied.
        for (auto part : {PrepCommands, CodeCommands, CipherCommands, GraphicCommands, SoundCommands, PracticeCommands})
            for (auto& c : part()) v.push_back(std::move(c));
        return v;
    }();
    return all;
}

// Exact, case-sensitive comparison; null when no command has the name. The pointer goes into the
// static table, so the caller must not free it.
const Command* FindCommand(const std::string& name) {
    for (const auto& c : AllCommands())
        if (c.name == name) return &c;
    return nullptr;
}

void PrintOverview(std::ostream& out) {
    out << kUsage << "\n\n"
        << "Turns text into classical codes and back, like the Lettrix windows.\n"
        << "Reads FILE, or standard input when FILE is absent or '-'.\n\n"
        << "Commands:\n";
    for (const auto& c : AllCommands()) {
        std::string head = "  " + c.name;
        // The summaries start at column 22. "  caesar" has 8 characters and gets 14 spaces; a head
        // of 22 or more gets a single space, so that name and summary never run together.
        if (head.size() < 22)
            head.resize(22, ' ');
        else
            head += ' ';
        out << head << c.summary << "\n";
    }
    out << "\nOptions of every command:\n"
        << "  --raw       the input is Windows-1252 bytes as they are, and the result is\n"
        << "              written as its bytes, with no newline added; two results are\n"
        << "              separated by one NUL byte\n"
        << "  --help      describe the command\n\n"
        << "lettrix-cli --help and lettrix-cli --version describe the program.\n\n"
        << "Without --raw the input is UTF-8 text: it becomes Windows-1252 (a character\n"
        << "without a byte becomes '?' and is named on standard error; an encoder\n"
        << "leaves it out and names it, a decoder keeps it as [?]), its line breaks\n"
        << "become CR LF, and each result is written as UTF-8 with LF line ends on a\n"
        << "line of its own (no CR byte: a lone CR is written as LF too). A decoder\n"
        << "reads over the spaces and line breaks at the very end of its input, so\n"
        << "that 'lettrix-cli morse | lettrix-cli morse-decode' gives the text back\n"
        << "exactly; caesar and vigenere take the line break at the very end of the\n"
        << "input as the end of its last line, for the same.\n\n"
        << "An encoder names the characters it has no code for on standard error, a\n"
        << "line break as one character, and still exits with 0.\n\n"
        << "Exit codes: 0 done; 1 a warning of the program (nothing to decode, or an\n"
        << "empty input where the program warns of one), written to standard error; 2 a\n"
        << "usage error, an unreadable file, a failed write or not enough memory, with\n"
        << "the reason on standard error. Every line on standard error starts with\n"
        << "'lettrix-cli COMMAND: '.\n"
        << "Run 'lettrix-cli COMMAND --help' for a command's options.\n";
}

// Works from the same Option entries ParseArguments reads, so the help follows a change in the
// table by itself. Required options stand bare and the others in brackets: "caesar --shift N
// [--decode] [--raw] [FILE]".
void PrintCommandHelp(const Command& c, std::ostream& out) {
    out << "usage: lettrix-cli " << c.name;
    for (const auto& o : c.options) {
        std::string part = o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        out << (o.required ? " " + part : " [" + part + "]");
    }
    out << (c.readsInput ? " [--raw] [FILE]\n\n" : " [--raw]\n\n") << c.summary << "\n";
    if (!c.description.empty()) out << "\n" << c.description << "\n";
    out << "\nOptions:\n";
    for (const auto& o : c.options) {
        std::string head = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        // The help column starts at 16, the width the fixed --raw and --help lines below are typed
        // to. "  --shift N" (11) is padded by 5, while "  --transposition KEY" (21) just gets one
        // space.
        if (head.size() < 16)
            head.resize(16, ' ');
        else
            head += ' ';
        out << head << o.help << "\n";
    }
    out << "  --raw         Windows-1252 bytes in and out, no newline added\n"
        << "  --help        show this help\n";
}

// Thrown by ParseArguments and caught in Run around that call alone. It does not derive from
// std::exception and RunCli has no handler for it, so it must not be thrown from the conversion.
struct UsageError {
    std::string message;
};

// True only when the whole string is one decimal number that fits a long. std::from_chars skips no
// spaces and takes no plus sign, so " 3" and "+3" fail; "5x" stops before `last` and fails too; an
// overflow is reported in `ec`. "-3" passes here and is left to the caller's range check.
bool ParseLong(const std::string& s, long& value) {
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

// Parses the options and the file name after the command; throws UsageError.
// Returns false when --help was given (and the help written).
bool ParseArguments(const Command& command, const std::vector<std::string>& argv, Args& args,
                    std::optional<std::string>& file, std::ostream& out) {
    // Set by "--": from there on each argument is taken as a file name, even one that starts with
    // '-'.
    bool onlyFiles = false;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (!onlyFiles && a == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && (a == "--help" || a == "-h")) {
            // Help ends the parsing at once: errors in earlier arguments have already been thrown,
            // while later arguments and missing required options are not looked at.
            PrintCommandHelp(command, out);
            return false;
        } else if (!onlyFiles && a == "--raw") {
            args.raw = true;
        } else if (!onlyFiles && a.size() > 1 && a[0] == '-' && a != "-") {
            // "--shift=3" is cut at the first '=' into the name "--shift" and the value "3", so a
            // value may itself contain '='. Without '=' the value is the next argument.
            std::string name = a;
            std::optional<std::string> inlineValue;
            if (auto eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
            }
            const Option* opt = nullptr;
            for (const auto& o : command.options)
                if (o.name == name) opt = &o;
            if (opt == nullptr) throw UsageError{"unknown option '" + name + "' for '" + command.name + "'"};
            if (opt->valueName.empty()) {
                if (inlineValue) throw UsageError{"option " + name + " takes no value"};
                args.flags.insert(name);
                continue;
            }
            std::string text;
            if (inlineValue) {
                text = *inlineValue;
            } else {
                // The next argument is taken as the value whatever it looks like: "--shift -3"
                // reaches the range check below, and "--key --raw" makes "--raw" the key. The ++i
                // keeps the loop from reading it a second time.
                if (i + 1 >= argv.size()) throw UsageError{"option " + name + " needs a value " + opt->valueName};
                text = argv[++i];
            }
            if (opt->text) {
                if (text.empty() && !opt->mayBeEmpty) throw UsageError{"option " + name + " needs a " + opt->valueName};
                // Assignment, so the last one counts when an option is given twice; the same holds
                // for the numbers below.
                args.texts[name] = text;
                continue;
            }
            long value = 0;
            // Both ends of the range are allowed: with 1 to 25 for --shift, 0 and 26 are refused.
            // Code that reads the value later relies on this, for example when it casts to an
            // unsigned size.
            if (!ParseLong(text, value) || value < opt->min || value > opt->max)
                throw UsageError{std::string("option ")
                                     .append(name)
                                     .append(" needs a number from ")
                                     .append(std::to_string(opt->min))
                                     .append(" to ")
                                     .append(std::to_string(opt->max))
                                     .append(", not '")
                                     .append(text)
                                     .append("'")};
            args.values[name] = value;
        } else {
            // Also reached by a lone "-", which the branch above leaves to be a file name.
            if (!command.readsInput) throw UsageError{"'" + command.name + "' reads no input file, not '" + a + "'"};
            if (file) throw UsageError{"more than one input file given"};
            file = a;
        }
    }
    // Can only be checked after the loop, since options may come in any order. Values and texts
    // are searched but not flags, so `required` has an effect only on an option that takes a
    // value.
    for (const auto& o : command.options)
        if (o.required && args.values.count(o.name) == 0 && args.texts.count(o.name) == 0)
            throw UsageError{"option " + o.name + " " + o.valueName + " is required"};
    // Comes last, so that the command's own check sees numbers already in range and each required
    // option present. Its message becomes a usage error, exit code 2.
    if (command.checkOptions)
        if (std::string message = command.checkOptions(args); !message.empty()) throw UsageError{message};
    return true;
}

// The names of the characters without a Windows-1252 byte: "U+03A9 U+1F600".
std::string UnmappedNames(const Unmapped& unmapped) {
    std::string names;
    // Reads just the first `namedCount` entries of `named`; `more` stands for the characters
    // beyond them and adds " ...".
    for (std::size_t i = 0; i < unmapped.namedCount; ++i) {
        if (!names.empty()) names += ' ';
        names += CodePointName(unmapped.named[i]);
    }
    if (unmapped.more) names += " ...";
    return names;
}

// Names the characters an encoder left out on `err`, the characters without
// a Windows-1252 byte among them: "lettrix-cli morse: 3 Zeichen haben keinen
// Code und wurden übersprungen: "#" Zeilenumbruch U+03A9 (nicht in
// Windows-1252)".
void ReportSkipped(const SkipCounter& skipped, const std::string& command, const Unmapped& unmapped,
                   std::ostream& err) {
    // The two counts do not overlap: Run sets `dropUnmapped` for a command with `writes`, so these
    // characters are left out of the text that SkipCounter sees. Two skipped characters and one
    // without a byte give 3.
    const std::size_t total = skipped.count() + unmapped.count;
    if (total == 0) return;
    Text names = skipped.Names(true);
    if (unmapped.count > 0) {
        if (!names.empty()) names += ' ';
        names += UnmappedNames(unmapped) + " (nicht in Windows-1252)";
    }
    // The message is put together as a Windows-1252 text and converted once as a whole; the
    // terminal gets UTF-8.
    err << NotePrefix(command) << Cp1252ToUtf8(messages::SkippedCharacters(total, names)) << "\n";
}

// The note of a command that read characters without a Windows-1252 byte as '?'.
void ReportUnmapped(const std::string& command, const Unmapped& unmapped, std::ostream& err) {
    if (unmapped.count == 0) return;
    err << NotePrefix(command) << unmapped.count
        << (unmapped.count == 1 ? " Zeichen ist nicht in Windows-1252 und wurde als \"?\" gelesen: "
                                : " Zeichen sind nicht in Windows-1252 und wurden als \"?\" gelesen: ")
        << UnmappedNames(unmapped) << "\n";
}

// Converts and writes the input one block at a time. A second result needs
// the input again: read again when it is a file, otherwise kept from the
// first pass.
void RunPiecewise(const std::vector<Command::Piece>& pieces, Input& input, bool raw, Output& out,
                  SkipCounter* skipped) {
    // Tried before anything is read, since the first pass has to know whether it must keep the
    // text. A single result needs no second pass, so Rewind is not called for it and nothing is
    // kept.
    const bool rewindable = pieces.size() < 2 || input.Rewind();
    Text kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The length 1 has to be given: a view made from the literal alone would stop at the NUL
        // and be empty.
        if (i > 0 && raw) out.Write(std::string_view("\0", 1));
        if (i > 0 && !rewindable) {
            // Goes through the kept text in blocks of the reader's size, so that each result of
            // the conversion stays small. substr cuts the last block short by itself.
            for (std::size_t at = 0; at < kept.size(); at += BlockReader::kBlockSize)
                out.WriteText(pieces[i](TextView(kept).substr(at, BlockReader::kBlockSize)), raw);
            out.WriteText(pieces[i](TextView()), raw);
        } else {
            // Needed again for each further result, because the pass before has read the input to
            // its end.
            if (i > 0 && !input.Rewind()) throw IoError{"cannot read the input again"};
            if (i > 0) input.unmapped = Unmapped{};  // the same characters once more
            BlockReader reader(input, raw);
            TextView block;
            while (reader.Next(block)) {
                // Only the first pass counts; otherwise a command with two results would name each
                // skipped character twice.
                if (i == 0 && skipped != nullptr) skipped->Count(block);
                out.WriteText(pieces[i](block), raw);
                if (!rewindable && pieces.size() > 1) kept.append(block);
            }
            out.WriteText(pieces[i](TextView()), raw);
        }
        if (!raw) out.Write("\n");
    }
}

// Feeds the input to the command's scanner block by block, writing its
// output as it comes. Returns the warning instead of the closing line break
// when the input was empty and the command has `emptyWarning`, or gave no
// character and it has `nothingWarning`; otherwise an empty view.
TextView RunScanner(const Command& command, TextScanner& scanner, Input& input, bool raw, Output& out,
                    SkipCounter* skipped) {
    BlockReader reader(input, raw);
    TextView block;
    Text text;
    bool any = false;
    bool wrote = false;
    // Sends on what the scanner has just given and remembers whether a character ever came out.
    // Output that is UTF-8 already goes out unchanged, with or without --raw.
    auto write = [&] {
        wrote = wrote || !text.empty();
        if (scanner.WritesUtf8())
            out.Write(text);
        else
            out.WriteText(text, raw);
    };
    while (reader.Next(block)) {
        any = true;
        if (skipped != nullptr) skipped->Count(block);
        // The scanners append to `text`, so without the clear each block would be written again
        // with the next one.
        text.clear();
        scanner.Feed(block, text);
        write();
    }
    // Asks whether a block was read, not whether anything was written, and returns before Finish,
    // so nothing has been written at this point.
    if (!any && !command.emptyWarning.empty()) return command.emptyWarning;
    text.clear();
    scanner.Finish(text);
    write();
    // Catches input that was read but gave nothing, such as digits alone for an encoder that takes
    // only letters. `wrote` must include the output of Finish, hence the test after it.
    if (!wrote && !command.nothingWarning.empty()) return command.nothingWarning;
    if (!raw) out.Write("\n");
    return {};
}

// Runs `command` on the input; returns the exit code.
int Convert(const Command& command, Args& args, Input& input, Output& output, std::ostream& err) {
    // A code of 0 or more ends the conversion here, without the skipped-characters note below:
    // such a command writes its own notes. A negative code falls through, as adfgx does without
    // --decode.
    if (command.write) {
        const int code = command.write(args, input, output, err);
        if (code >= 0) {
            output.Flush();
            return code;
        }
    }
    std::optional<SkipCounter> skipped;
    if (command.writes) skipped.emplace(command.writes(args));
    // Null for a command without `writes`, which switches the counting off in both block loops.
    SkipCounter* const counter = skipped ? &*skipped : nullptr;
    std::vector<Command::Piece> pieces;
    // An empty list is allowed and passes the input on to the scanner or to `run`.
    if (command.piecewise) pieces = command.piecewise(args);
    if (!pieces.empty()) {
        RunPiecewise(pieces, input, args.raw, output, counter);
    } else if (command.scanner) {
        // The scanner is a temporary that lives until the initialisation is complete, which covers
        // the whole of RunScanner. The returned view refers to the command's warning and not to
        // the scanner, so it may be used afterwards.
        if (const TextView warning = RunScanner(command, *command.scanner(args), input, args.raw, output, counter);
            !warning.empty()) {
            // Order on a warning: first the output so far, then the skipped characters, then the
            // warning itself.
            output.Flush();
            if (skipped) ReportSkipped(*skipped, command.name, input.unmapped, err);
            err << NotePrefix(command.name) << Cp1252ToUtf8(warning) << "\n";
            return 1;
        }
    } else {
        args.input = ReadWholeText(input, args.raw, command.inputLimit);
        if (skipped) skipped->Count(args.input);
        Result result = command.run(args);
        // Swapping with an empty temporary gives the memory back, which clear() need not do. The
        // input is no longer needed once the result is there.
        Text().swap(args.input);
        // A warning set by the command itself is kept. all_of is true for an empty list, so a
        // result without texts counts as nothing too.
        if (!result.warning && !command.nothingWarning.empty() &&
            std::all_of(result.texts.begin(), result.texts.end(), [](const Text& t) { return t.empty(); }))
            result.warning = Text(command.nothingWarning);
        if (result.warning) {
            output.Flush();
            if (skipped) ReportSkipped(*skipped, command.name, input.unmapped, err);
            err << NotePrefix(command.name) << Cp1252ToUtf8(*result.warning) << "\n";
            return 1;
        }
        for (std::size_t i = 0; i < result.texts.size(); ++i) {
            if (i > 0 && args.raw) output.Write(std::string_view("\0", 1));
            output.WriteText(result.texts[i], args.raw);
            // Frees each text once it is written, so the first result does not stay in memory
            // while the second is converted.
            Text().swap(result.texts[i]);
            if (!args.raw) output.Write("\n");
        }
    }
    output.Flush();
    if (skipped) ReportSkipped(*skipped, command.name, input.unmapped, err);
    return 0;
}

// Handles usage errors itself and lets IoError and the memory exceptions pass up to RunCli. The
// help and version texts go straight to `out`, and the Output on the same stream is flushed after
// them.
int Run(const std::vector<std::string>& argv, std::istream& in, std::ostream& out, std::ostream& err, int inFd) {
    Output output(out);
    if (argv.empty()) {
        err << "lettrix-cli: no command given (try 'lettrix-cli --help')\n";
        return 2;
    }
    // Tested before the table, so a command named "help" could never be reached.
    if (argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help") {
        PrintOverview(out);
        output.Flush();
        return 0;
    }
    if (argv[0] == "--version") {
        out << "lettrix-cli " << LETTRIX_VERSION << "\n"
            << "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            << "This is free software: you are free to change and redistribute it.\n"
            << "There is NO WARRANTY, to the extent permitted by law.\n";
        output.Flush();
        return 0;
    }
    const Command* command = FindCommand(argv[0]);
    if (command == nullptr) {
        err << "lettrix-cli: unknown command '" << argv[0] << "' (try 'lettrix-cli --help')\n";
        return 2;
    }

    Args args;
    args.command = command->name;
    std::optional<std::string> file;
    try {
        // False means that the help was asked for and printed, which counts as success.
        if (!ParseArguments(*command, argv, args, file, out)) {
            output.Flush();
            return 0;
        }
    } catch (const UsageError& e) {
        err << NotePrefix(command->name) << e.message << "\n";
        return 2;
    }

    // "-" means standard input even after "--"; a file of that name has to be given as "./-".
    const std::unique_ptr<Input> input = !file || *file == "-" ? StandardInput(in, inFd) : OpenFile(*file);
    // An encoder leaves out the characters without a Windows-1252 byte and
    // names them among its skipped ones (morse-sound among the characters it
    // cannot sound). The decoders read them as '?', which stays in brackets
    // and counts in their note; every other command names them in a note.
    input->dropUnmapped = static_cast<bool>(command->writes);
    const int code = Convert(*command, args, *input, output, err);
    // Commands with `writes` have named these characters in ReportSkipped, and commands with
    // `write` see to their own notes. The others get this note even when Convert returned 1.
    if (!command->writes && !command->write) ReportUnmapped(command->name, input->unmapped, err);
    return code;
}

}  // namespace

std::string NotePrefix(const std::string& command) { return "lettrix-cli " + command + ": "; }

int RunCli(const std::vector<std::string>& argv, std::istream& in, std::ostream& out, std::ostream& err, int inFd) {
    // A failure names the command it stopped, when there is one.
    const std::string prefix = !argv.empty() && FindCommand(argv[0]) != nullptr ? NotePrefix(argv[0]) : "lettrix-cli: ";
    try {
        return Run(argv, in, out, err, inFd);
    } catch (const IoError& e) {
        err << prefix << e.message << "\n";
    } catch (const std::bad_alloc&) {
        err << prefix << "not enough memory for this input\n";
    } catch (const std::length_error&) {
        // A string throws this instead of bad_alloc when the size asked for is above its max_size,
        // so both get the same message.
        err << prefix << "not enough memory for this input\n";
    }
    // Reached only from the handlers above; a normal run returns its own code inside the try.
    return 2;
}

}  // namespace lettrix::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// lettrix-cli: the command-line tool on the Qt-free core.
//
//   lettrix-cli COMMAND [OPTIONS] [FILE]
//
// Each command is described once, by a Command entry; the shared driver
// parses options, reads the input, converts it, and writes the result.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace lettrix::cli {

class Input;
class Output;

struct Option {
    std::string name;       // "--mode"
    std::string valueName;  // "N"; empty for a flag
    long min = 0;           // range of a value
    long max = 0;
    bool required = false;
    std::string help;         // one line
    bool text = false;        // the value is a text (a file name), not a number
    bool mayBeEmpty = false;  // a text that may be given empty ("--plugs ''")
};

// What a command receives: the input as a Windows-1252 text and its options.
struct Args {
    std::string command;  // the command's name, for the notes on standard error
    Text input;
    bool raw = false;
    std::map<std::string, long> values;
    std::set<std::string> flags;
    std::map<std::string, std::string> texts;  // values of text options

    long value(const std::string& name, long fallback = 0) const {
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    bool flag(const std::string& name) const { return flags.count(name) != 0; }
};

// What a command gives: one or two texts (the two output panes), or a
// warning (a Windows-1252 text) that goes to standard error with exit code 1.
struct Result {
    std::vector<Text> texts;
    std::optional<Text> warning;
};

// A scan over a text that arrives in pieces: the pieces' outputs joined
// give the output of the whole text.
class TextScanner {
public:
    virtual ~TextScanner() = default;
    virtual void Feed(TextView piece, Text& out) = 0;
    virtual void Finish(Text& out) = 0;
    // True when the output is UTF-8 already (not a Windows-1252 text).
    virtual bool WritesUtf8() const { return false; }
};

struct Command {
    std::string name;
    std::string summary;      // one line for the overview
    std::string description;  // a few lines for COMMAND --help
    std::vector<Option> options;
    // The whole input converted at once; empty for a command that is run
    // piecewise, by a scanner or by `write` alone.
    std::function<Result(const Args&)> run = {};
    // For conversions that treat every character on its own: given the
    // options, one function per result, such that converting the input piece
    // by piece and joining the pieces gives the whole result. The driver then
    // reads, converts and writes the input one block at a time, so neither
    // the input nor the result ever sits in memory whole. After the last
    // block each function is called once more with an empty text, so that one
    // that held back the end of a block (a possible letter group) writes it.
    // Used instead of `run` when set.
    using Piece = std::function<Text(TextView)>;
    std::function<std::vector<Piece>(const Args&)> piecewise = {};
    // For a scan that looks back only a bounded distance: a fresh scanner for
    // the options. The driver feeds it the input block by block and writes
    // what it gives as it goes; an empty input gives `emptyWarning` instead.
    std::function<std::unique_ptr<TextScanner>(const Args&)> scanner = {};
    std::string_view emptyWarning = {};
    // For an encoder that may find nothing to take: the warning (exit code 1)
    // when the result holds no character, written after the note of the
    // skipped characters.
    std::string_view nothingWarning = {};
    // The number of characters of the input the command looks at; the rest
    // is not read.
    std::size_t inputLimit = std::string::npos;
    // For an encoder: which bytes it writes, given the options. The driver
    // counts the other characters of the input and names them on standard
    // error; the exit code stays 0.
    std::function<std::array<bool, 256>(const Args&)> writes = {};
    // Checks the options together: a usage error message, or empty.
    std::function<std::string(const Args&)> checkOptions = {};
    // For a result that is no text (sound): reads the input and writes the
    // result itself, its notes to `err`; returns the exit code. Used instead
    // of `run` when set; a negative return leaves the input, unread, to the
    // usual conversion (a command that writes itself for some options only).
    std::function<int(const Args&, Input&, Output&, std::ostream& err)> write = {};
    // False for a command that makes its result from its options alone: it
    // takes no FILE.
    bool readsInput = true;
};

// The commands of each part of the program, in the order --help lists them.
std::vector<Command> PrepCommands();
std::vector<Command> CodeCommands();
std::vector<Command> CipherCommands();
std::vector<Command> GraphicCommands();
std::vector<Command> SoundCommands();
std::vector<Command> PracticeCommands();

// The start of every line lettrix-cli writes to standard error for a
// command: "lettrix-cli COMMAND: ".
std::string NotePrefix(const std::string& command);

// Runs the tool with argv[0] removed. Returns the exit code: 0 done, 1 a
// warning (empty input, nothing to decode), 2 a usage error, an unreadable
// file, a failed write or too little memory. Standard input is `in`, or the
// file descriptor `inFd` when it is not negative.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err, int inFd = -1);

}  // namespace lettrix::cli

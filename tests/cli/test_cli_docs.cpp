// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the bash completion name every command and option that
// --help lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "core/text_file.h"

namespace {

// Uses the program's own help output as the list of what the documents must name. Help runs the
// command line in memory, ListedWords takes the names from one section of its text, and ReadSource
// loads a document from below LETTRIX_SOURCE_DIR. Names are searched as they are in the completion
// script and through Roff in the manual page. A new command or option is thus checked without a
// change here, as long as the help keeps its headings and its indent of two spaces.
std::string Help(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(lettrix::cli::RunCli(args, in, out, err), 0);
    return out.str();
}

std::string ReadSource(const std::string& path) {
    std::ifstream f(std::string(LETTRIX_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(f) << path;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// roff writes a hyphen in a name as "\-".
std::string Roff(const std::string& word) {
    std::string out;
    // Both branches have to be strings, hence the string of one character. "--raw" becomes
    // "\-\-raw".
    for (char c : word) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// The first word of each line of `text` that starts with `indent` followed
// by a letter or a hyphen, between `from` and the next empty line.
std::vector<std::string> ListedWords(const std::string& text, const std::string& from) {
    std::vector<std::string> words;
    std::istringstream lines(text.substr(text.find(from) + from.size()));
    std::string line;
    // Drops the rest of the heading's own line, which would otherwise be read as the empty line
    // that ends the list.
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty())
        if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ')
            words.push_back(line.substr(2, line.find(' ', 2) - 2));
    return words;
}

}  // namespace

TEST(CliDocs, ManualPageAndCompletionNameEveryCommandAndOption) {
    const std::string page = ReadSource("docs/man/lettrix-cli.1");
    const std::string completion = ReadSource("tools/bash-completion/lettrix-cli");
    const std::vector<std::string> commands = ListedWords(Help({"--help"}), "Commands:");
    // Without a lower bound an empty list would let the loops below pass without checking
    // anything.
    ASSERT_GE(commands.size(), 16u);
    for (const std::string option : {"--raw", "--help", "--version"}) {
        EXPECT_NE(page.find(Roff(option)), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
    for (const std::string& command : commands) {
        EXPECT_NE(page.find(Roff(command)), std::string::npos) << command;
        // The leading space keeps a name from being found only as the tail of a longer word.
        EXPECT_NE(completion.find(" " + command), std::string::npos) << command;
        for (const std::string& option : ListedWords(Help({command, "--help"}), "Options:")) {
            EXPECT_NE(page.find(Roff(option)), std::string::npos) << command << " " << option;
            EXPECT_NE(completion.find(option), std::string::npos) << command << " " << option;
        }
    }
    // The exit codes 0, 1 and 2 each need a bold entry of their own in the manual page.
    for (const char* code : {".B 0\n", ".B 1\n", ".B 2\n"}) EXPECT_NE(page.find(code), std::string::npos);
}

TEST(CliDocs, EveryHelpTextIsUtf8) {
    std::vector<std::vector<std::string>> calls = {{"--help"}, {"--version"}};
    for (const std::string& command : ListedWords(Help({"--help"}), "Commands:")) calls.push_back({command, "--help"});
    for (const auto& call : calls) EXPECT_TRUE(lettrix::IsValidUtf8(Help(call))) << call[0];
}

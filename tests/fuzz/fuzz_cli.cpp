// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the command-line driver: arguments and input from the
// fuzzer. Whatever they are, the exit code is 0, 1 or 2, a non-zero exit
// always says why on standard error, and a success says nothing there but at
// most a one-line note (characters skipped or not known).
//
// The input is up to four arguments, each closed by a NUL byte, then the
// text read as standard input. An argument that starts with '/' or names an
// existing path would be read as a file; such arguments are dropped, and so
// is --output, which would write one.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::size_t at = 0;
    while (args.size() < 4) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) break;
        std::string arg = bytes.substr(at, end - at);
        at = end + 1;
        // Keep the run away from the file system: only options and "-"
        // after the command, so no file is opened.
        if (!args.empty() && (arg.empty() || arg[0] != '-')) continue;
        if (arg.rfind("--output", 0) == 0) continue;
        args.push_back(std::move(arg));
    }
    // A character of Morse sound is up to a megabyte of WAV: a few will do.
    const bool sound = !args.empty() && args[0] == "morse-sound";
    std::istringstream in(bytes.substr(at, sound ? 16 : std::string::npos));
    std::ostringstream out;
    std::ostringstream err;
    const int code = lettrix::cli::RunCli(args, in, out, err);
    if (code < 0 || code > 2) __builtin_trap();
    if (code != 0 && err.str().empty()) __builtin_trap();
    if (code == 0 && !err.str().empty() && err.str().find('\n') + 1 != err.str().size()) __builtin_trap();
    return 0;
}

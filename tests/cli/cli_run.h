// SPDX-License-Identifier: GPL-3.0-or-later
// Runs lettrix-cli's driver in the test process and keeps what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

inline CliRun Cli(const std::vector<std::string>& args, std::istream& in) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = lettrix::cli::RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

inline CliRun Cli(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    return Cli(args, in);
}

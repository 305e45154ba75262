// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <iostream>

#include "cli/cli.h"
#include "core/temporary_files.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Stopped by a signal, lettrix-cli leaves no temporary file behind.
    lettrix::RemoveTemporariesOnSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    const int code = lettrix::cli::RunCli(args, std::cin, std::cout, std::cerr, 0);
    std::cout.flush();
    return code;
}

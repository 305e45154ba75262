// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/practice/data_folder.h"

#include <cstdlib>

namespace lettrix {

namespace {

// Picks the first usable base folder and appends the program's own part; an unset, empty or
// relative value becomes nullopt, which sends the search on to the next variable.
std::optional<std::filesystem::path> AbsoluteFrom(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> UserDataFolderFrom(const char* xdgDataHome, const char* home) {
    if (auto data = AbsoluteFrom(xdgDataHome)) return *data / "lettrix";
    // With XDG_DATA_HOME as "data" and HOME as /home/u this gives /home/u/.local/share/lettrix.
    if (auto homeFolder = AbsoluteFrom(home)) return *homeFolder / ".local" / "share" / "lettrix";
    return std::nullopt;
}

std::optional<std::filesystem::path> UserDataFolder() {
    return UserDataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// Where Lettrix keeps what a learner has done (lessons, hits and misses),
// for the window and lettrix-cli alike: the XDG data folder,
// $XDG_DATA_HOME/lettrix, or ~/.local/share/lettrix when XDG_DATA_HOME is
// unset, empty or not an absolute path (the XDG base directory rules).
#pragma once

#include <filesystem>
#include <optional>

namespace lettrix {

// The folder (it may not exist yet); nothing when neither XDG_DATA_HOME
// nor HOME names an absolute path.
std::optional<std::filesystem::path> UserDataFolder();

// The same from given values of the two variables (nullptr: unset).
std::optional<std::filesystem::path> UserDataFolderFrom(const char* xdgDataHome, const char* home);

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// The small text files in which the exercises keep what a learner has done,
// each exercise its own file in the user's data folder (data_folder.h):
// read whole, written whole or not at all (core/file_writer.h), the folder
// made when it is missing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace lettrix::practice {

// The path of an exercise's file in the user's data folder; nothing when
// there is no such folder (neither XDG_DATA_HOME nor HOME set).
std::optional<std::filesystem::path> PracticeFilePath(std::string_view name);

struct PracticeFileText {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    std::string bytes;  // State::Read
    int error = 0;      // State::Unreadable: the errno
};
// Files larger than this are no file of the program's: they are not read.
inline constexpr std::uintmax_t kMaxPracticeFileSize = 4u << 20;
PracticeFileText ReadPracticeFile(const std::filesystem::path& path);

// Writes the file whole or not at all, making its folder first. Returns 0
// or the errno of the failure (FileErrorReason words it).
int WritePracticeFile(const std::filesystem::path& path, std::string_view bytes);

// Today's local date as "2026-12-18".
std::string Today();

// "„/home/anna/.local/share/lettrix/koch-fortschritt.txt“" for messages
// (Windows-1252; characters without a byte as '?').
Text QuotedPath(const std::filesystem::path& path);

}  // namespace lettrix::practice

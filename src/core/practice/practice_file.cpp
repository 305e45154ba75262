// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/practice/practice_file.h"

#include <cerrno>
#include <ctime>
#include <fstream>
#include <system_error>

#include "core/cp1252.h"
#include "core/file_writer.h"
#include "core/practice/data_folder.h"

namespace lettrix::practice {

// Finds, reads and writes the exercises' files, and supplies the date and the quoted path that go
// with them. A caller asks for the path, reads the file whole, and later hands its complete new
// contents back for writing. Reading tells a missing file from an unreadable one, so that a first
// start need not look like a failure. Errors come back as errno values, and no state is kept
// between calls.
std::optional<std::filesystem::path> PracticeFilePath(std::string_view name) {
    std::optional<std::filesystem::path> folder = UserDataFolder();
    if (!folder) return std::nullopt;
    return *folder / std::filesystem::path(name);
}

PracticeFileText ReadPracticeFile(const std::filesystem::path& path) {
    PracticeFileText result;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return result;
    // Something exists at the path from here on, so the early returns below report Unreadable;
    // only a complete read changes that.
    result.state = PracticeFileText::State::Unreadable;
    if (!std::filesystem::is_regular_file(status)) {
        result.error = EISDIR;
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (ec || size > kMaxPracticeFileSize) {
        result.error = ec ? ec.value() : EFBIG;
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.error = errno != 0 ? errno : EACCES;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    file.read(result.bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken ends here, and its partial bytes are dropped.
    if (static_cast<std::uintmax_t>(file.gcount()) != size) {
        result.error = EIO;
        result.bytes.clear();
        return result;
    }
    result.state = PracticeFileText::State::Read;
    return result;
}

int WritePracticeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return ec.value();
    }
    FileWriter file(path.string());
    if (!file.Open()) return file.error();
    if (file.Write(bytes) && file.Commit()) return 0;
    // EIO stands in where the writer names no error, so that this path does not pass for success.
    return file.failed() ? file.error() : EIO;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

Text QuotedPath(const std::filesystem::path& path) {
    Text quoted(1, '\x84');
    quoted += Utf8ToCp1252(path.string());
    quoted += '\x93';
    return quoted;
}

}  // namespace lettrix::practice

// SPDX-License-Identifier: GPL-3.0-or-later
// Files written whole or not at all. A FileWriter writes to a temporary file
// in the target's folder, checks every write, flushes it to the disk, closes
// it and only then renames it over the target: on any failure the temporary
// file goes, an old file of that name stays as it was, and error() tells why.
// A target that is no regular file (a device such as /dev/null or a named
// pipe) cannot be replaced; it is written in place, every write checked.
// The temporary file is registered for removal on a signal
// (core/temporary_files.h) while it exists.
//
// POSIX only, no Qt: lettrix-cli and the windows write through it alike
// (the windows through platform/SafeFile.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace lettrix {

// Why a file could not be read or written, in the user's words
// (Windows-1252, no full stop): "kein Platz mehr auf dem Datentr\xE4ger" for
// ENOSPC, and so on; an unknown error number as "Systemfehler N".
Text FileErrorReason(int error);

class FileWriter {
public:
    // `path` in the file system's encoding; nothing is opened yet.
    explicit FileWriter(std::string path);
    // Discards what was not committed.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    FileWriter(FileWriter&& other) noexcept;
    FileWriter& operator=(FileWriter&&) = delete;

    // Creates the temporary file (or opens a device in place). False on
    // failure, with error() set.
    bool Open();
    // Appends the bytes; false once anything failed (a full disk, the file
    // size limit, ...). A write after a failure writes nothing.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Flushes the temporary file to the disk and closes it, without renaming
    // it yet; false on failure (the temporary file is then removed).
    bool Finish();
    // Finish(), then the rename over the target: the file is in place.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    // Gives up for a reason of the caller's (ENOMEM, ...): as a failed write.
    // Returns false.
    bool Fail(int error);

    // The errno of the first failure, 0 while none.
    int error() const { return error_; }
    bool failed() const { return error_ != 0; }
    const std::string& path() const { return path_; }

private:
    bool Rename();

    std::string path_;    // as given, for messages
    std::string target_;  // what the rename replaces (a symbolic link followed)
    std::string temporary_;
    int slot_ = -1;  // the temporary file's slot in core/temporary_files.h
    int fd_ = -1;
    int error_ = 0;
    bool inPlace_ = false;    // a device or a pipe, written directly
    bool finished_ = false;   // Finish() succeeded, the rename is due
    bool committed_ = false;  // the file is in place
};

// Commits files that belong together (the pages of a sheet): every one is
// finished first, and renamed over its target only when all are; otherwise
// all temporary files go and no target changes. The failed writer is
// returned, nullptr when all are in place.
FileWriter* CommitTogether(std::vector<FileWriter>& files);

}  // namespace lettrix

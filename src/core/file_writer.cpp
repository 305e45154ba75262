// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/temporary_files.h"

namespace lettrix {
namespace {

// The folder part of a path ("." for a bare name) and the name part.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A name for the temporary file beside the target, hidden and marked as
// such: ".NAME.XXXXXX.tmp". The name part is cut so that the whole stays
// within the usual 255-byte limit of a name.
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned long long> counter{0};
    const auto [folder, name] = SplitPath(target);
    unsigned long long seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(::getpid()) << 20) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    std::string random;
    for (int i = 0; i < 6; ++i) {
        random.push_back("abcdefghijklmnopqrstuvwxyz0123456789"[seed % 36]);
        seed /= 36;
    }
    return (folder == "/" ? "" : folder) + "/." + name.substr(0, 200) + "." + random + ".tmp";
}

}  // namespace

Text FileErrorReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "kein Platz mehr auf dem Datentr\xE4ger";
        case EFBIG:
            return "die Grenze der Dateigr\xF6\xDF"
                   "e ist erreicht";
        case EACCES:
        case EPERM: return "keine Zugriffsrechte";
        case ENOENT: return "die Datei oder den Ordner gibt es nicht";
        case ENOTDIR: return "ein Teil des Pfads ist kein Ordner";
        case EISDIR: return "das ist ein Ordner";
        case EROFS: return "der Datentr\xE4ger ist schreibgesch\xFCtzt";
        case ENAMETOOLONG: return "der Name ist zu lang";
        case ELOOP: return "zu viele symbolische Verkn\xFCpfungen";
        case EIO: return "Ein-/Ausgabefehler des Datentr\xE4gers";
        case ENOMEM: return "nicht genug Speicher";
        case EMFILE:
        case ENFILE: return "zu viele offene Dateien";
        case EBADF:
            return "die Datei ist nicht ge\xF6"
                   "ffnet (geschlossen)";
        case EPIPE: return "die Gegenseite hat die Verbindung geschlossen";
        case ETXTBSY:
        case EBUSY: return "die Datei ist in Benutzung";
        case EINVAL: return "ung\xFCltiger Zugriff";
        default: return "Systemfehler " + DecimalText(static_cast<std::uint64_t>(error < 0 ? -error : error));
    }
}

FileWriter::FileWriter(std::string path) : path_(std::move(path)) {}

FileWriter::FileWriter(FileWriter&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      slot_(std::exchange(other.slot_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      inPlace_(other.inPlace_),
      finished_(std::exchange(other.finished_, false)),
      committed_(other.committed_) {
    other.temporary_.clear();
}

FileWriter::~FileWriter() { Discard(); }

bool FileWriter::Fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    Discard();
    return false;
}

bool FileWriter::Open() {
    if (fd_ >= 0 || finished_ || committed_) return true;
    if (error_ != 0) return false;
    if (path_.empty()) return Fail(ENOENT);
    target_ = path_;
    struct stat st {};
    bool exists = ::stat(path_.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe: it cannot be replaced, only written.
            inPlace_ = true;
            for (;;) {
                fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
                if (fd_ >= 0) return true;
                if (errno != EINTR) return Fail(errno);
            }
        }
        // A file its owner made read-only is not replaced behind their back.
        if (::access(path_.c_str(), W_OK) != 0) return Fail(errno);
        // A symbolic link stays; the file it points to is replaced.
        struct stat link {};
        if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (char* real = ::realpath(path_.c_str(), nullptr)) {
                target_ = real;
                std::free(real);
            }
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryName(target_);
        // Created with the usual rights less the umask, as any new file.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ >= 0) {
            slot_ = RegisterTemporary(temporary_.c_str());
            break;
        }
        const int error = errno;
        temporary_.clear();
        if (error != EEXIST && error != EINTR) return Fail(error);
    }
    if (fd_ < 0) return Fail(EEXIST);
    // A file replaced keeps its rights (and, where allowed, its owner).
    if (exists) {
        ::fchmod(fd_, st.st_mode & 07777);
        if (::geteuid() == 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd_, st.st_uid, st.st_gid);
        }
    }
    return true;
}

bool FileWriter::Write(const void* data, std::size_t size) {
    if (error_ != 0) return false;
    if (committed_) return Fail(EBADF);
    if (fd_ < 0 && !Open()) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        if (n == 0) return Fail(ENOSPC);
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FileWriter::Finish() {
    if (finished_ || committed_) return true;
    if (error_ != 0) return false;
    if (fd_ < 0 && !Open()) return false;
    // A device or a pipe has nothing to flush to a disk.
    if (!inPlace_ && ::fsync(fd_) != 0) return Fail(errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        return Fail(error);
    }
    finished_ = true;
    return true;
}

bool FileWriter::Rename() {
    if (committed_) return true;
    if (!finished_) return false;
    if (inPlace_) {
        committed_ = true;
        return true;
    }
    // Forgotten before the rename: a signal now leaves at most this file,
    // never removes the target just put in place.
    UnregisterTemporary(std::exchange(slot_, -1));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        finished_ = false;
        return Fail(error);
    }
    temporary_.clear();
    finished_ = false;
    committed_ = true;
    return true;
}

bool FileWriter::Commit() { return Finish() && Rename(); }

void FileWriter::Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        UnregisterTemporary(std::exchange(slot_, -1));
        temporary_.clear();
    }
    finished_ = false;
}

FileWriter* CommitTogether(std::vector<FileWriter>& files) {
    FileWriter* failed = nullptr;
    for (FileWriter& file : files)
        if (!file.Finish()) {
            failed = &file;
            break;
        }
    if (failed == nullptr)
        for (FileWriter& file : files)
            if (!file.Commit()) {
                failed = &file;
                break;
            }
    if (failed != nullptr)
        for (FileWriter& file : files) file.Discard();
    return failed;
}

}  // namespace lettrix

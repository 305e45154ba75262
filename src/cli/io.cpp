// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

namespace lettrix::cli {
namespace {

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "input/output error"; }

// A file descriptor: a named file, or standard input.
class DescriptorInput final : public Input {
public:
    DescriptorInput(int fd, bool owned, std::string what) : fd_(fd), owned_(owned), what_(std::move(what)) {
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
            size_ = static_cast<std::size_t>(st.st_size);
            start_ = ::lseek(fd_, 0, SEEK_CUR);
        }
    }
    ~DescriptorInput() override {
        if (owned_) ::close(fd_);
    }
    std::size_t Read(char* data, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, data, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw IoError{"cannot read " + what_ + ": " + Reason(errno)};
        }
    }
    bool Rewind() override { return start_ >= 0 && ::lseek(fd_, start_, SEEK_SET) == start_; }
    std::size_t SizeHint() const override { return size_; }

private:
    int fd_;
    bool owned_;
    std::string what_;
    std::size_t size_ = 0;
    off_t start_ = -1;  // where reading began, for a regular file
};

class StreamInputImpl final : public Input {
public:
    explicit StreamInputImpl(std::istream& in) : in_(in), start_(in.tellg()) {}
    std::size_t Read(char* data, std::size_t size) override {
        if (!in_) return 0;
        errno = 0;
        in_.read(data, static_cast<std::streamsize>(size));
        if (in_.bad()) throw IoError{"cannot read standard input: " + Reason(errno)};
        return static_cast<std::size_t>(in_.gcount());
    }
    bool Rewind() override {
        if (start_ == std::streampos(-1)) return false;
        in_.clear();
        in_.seekg(start_);
        return !in_.fail();
    }
    std::size_t SizeHint() const override { return 0; }

private:
    std::istream& in_;
    std::streampos start_;
};

}  // namespace

std::unique_ptr<Input> OpenFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw IoError{"cannot read file '" + path + "': " + Reason(errno)};
    return std::make_unique<DescriptorInput>(fd, true, "file '" + path + "'");
}

std::unique_ptr<Input> StandardInput(std::istream& in, int fd) {
    if (fd >= 0) return std::make_unique<DescriptorInput>(fd, false, "standard input");
    return std::make_unique<StreamInputImpl>(in);
}

struct BlockReader::State {
    State(Input& in, bool r) : input(in), raw(r), decoder(&in.unmapped, in.dropUnmapped) {}
    Input& input;
    bool raw;
    std::unique_ptr<char[]> buffer{new char[kBlockSize]};
    Text text;
    Utf8InputDecoder decoder;
    bool ended = false;
};

BlockReader::BlockReader(Input& input, bool raw) : state_(std::make_unique<State>(input, raw)) {}
BlockReader::~BlockReader() = default;

bool BlockReader::Next(TextView& text) {
    State& s = *state_;
    while (!s.ended) {
        const std::size_t n = s.input.Read(s.buffer.get(), kBlockSize);
        if (s.raw) {
            if (n == 0) break;
            text = TextView(s.buffer.get(), n);
            return true;
        }
        s.text.clear();
        if (n == 0) {
            s.decoder.Finish(s.text);
            s.ended = true;
        } else {
            s.decoder.Feed(std::string_view(s.buffer.get(), n), s.text);
        }
        if (!s.text.empty()) {
            text = s.text;
            return true;
        }
    }
    s.ended = true;
    return false;
}

Text ReadWholeText(Input& input, bool raw, std::size_t limit) {
    Text text;
    if (const std::size_t size = input.SizeHint(); size > 0)
        // UTF-8 input shrinks with every non-ASCII character and grows by one
        // byte with every LF that becomes CR LF.
        text.reserve(std::min(limit, raw ? size : size + size / 32 + 16));
    const std::unique_ptr<char[]> buffer(new char[BlockReader::kBlockSize]);
    Utf8InputDecoder decoder(&input.unmapped, input.dropUnmapped);
    while (text.size() < limit) {
        // Near the limit only about the bytes still needed are read (a few at
        // least, so that a UTF-8 sequence can end).
        const std::size_t want = std::min(BlockReader::kBlockSize, std::max<std::size_t>(limit - text.size(), 4));
        const std::size_t n = input.Read(buffer.get(), want);
        if (n == 0) {
            if (!raw) decoder.Finish(text);
            break;
        }
        if (raw)
            text.append(buffer.get(), n);
        else
            decoder.Feed(std::string_view(buffer.get(), n), text);
    }
    if (text.size() > limit) text.resize(limit);
    return text;
}

void Output::Check() {
    if (!out_) throw IoError{"cannot write the result: " + Reason(errno)};
}

void Output::WritePendingCr() {
    if (!pendingCr_) return;
    pendingCr_ = false;
    errno = 0;
    out_.put('\n');
    Check();
}

void Output::Write(std::string_view bytes) {
    WritePendingCr();
    errno = 0;
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check();
}

void Output::WriteText(TextView text, bool raw) {
    if (raw) {
        Write(text);
        return;
    }
    if (text.empty()) return;
    if (pendingCr_) {
        pendingCr_ = false;
        if (text.front() != '\n') Write("\n");
    }
    for (std::size_t at = 0;;) {
        const std::size_t cr = text.find('\r', at);
        if (cr == TextView::npos) {
            WriteUtf8(text.substr(at));
            return;
        }
        WriteUtf8(text.substr(at, cr - at));
        if (cr + 1 == text.size()) {
            pendingCr_ = true;
            return;
        }
        // CR LF: the LF that follows is written; a lone CR is a line break too.
        if (text[cr + 1] != '\n') Write("\n");
        at = cr + 1;
    }
}

void Output::WriteUtf8(TextView text) {
    if (text.empty()) return;
    if (IsAscii(text)) {
        Write(text);
        return;
    }
    // In pieces, so that a long result is not held twice.
    constexpr std::size_t kPiece = std::size_t{1} << 18;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        utf8_.clear();
        AppendCp1252AsUtf8(text.substr(at, kPiece), utf8_);
        Write(utf8_);
    }
}

void Output::Flush() {
    WritePendingCr();
    errno = 0;
    out_.flush();
    Check();
}

}  // namespace lettrix::cli

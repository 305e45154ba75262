// SPDX-License-Identifier: GPL-3.0-or-later
// Input and output of lettrix-cli: the input read block by block from a file
// or a stream, and the checked writing of results.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "core/text.h"
#include "core/utf8_input.h"

namespace lettrix::cli {

// A read or write that failed; `message` says what and why.
struct IoError {
    std::string message;
};

class Input {
public:
    virtual ~Input() = default;
    // Reads up to `size` bytes into `data`; 0 at the end. Throws IoError.
    virtual std::size_t Read(char* data, std::size_t size) = 0;
    // Starts again from where reading began; false when the input cannot (a pipe).
    virtual bool Rewind() = 0;
    // The number of bytes the input holds when known (a regular file), else 0.
    virtual std::size_t SizeHint() const = 0;

    // UTF-8 input: the characters without a Windows-1252 byte that the
    // readers below met. With `dropUnmapped` they leave them out (an encoder
    // counts them among its skipped characters) instead of reading '?'.
    Unmapped unmapped;
    bool dropUnmapped = false;
};

// The file `path`, opened for reading; throws IoError with the system's reason.
std::unique_ptr<Input> OpenFile(const std::string& path);
// Standard input: a stream, or the open file descriptor `fd` when not
// negative (then a redirected file has a size and can be read again).
std::unique_ptr<Input> StandardInput(std::istream& in, int fd);

// Reads `input` in blocks and hands over each block as a text: the bytes as
// they are (`raw`), or converted from UTF-8 (Utf8InputDecoder). Memory stays
// at one block and its text, whatever the input size.
class BlockReader {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 18;
    BlockReader(Input& input, bool raw);
    ~BlockReader();
    // The next block's text; false at the end of the input.
    bool Next(TextView& text);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole input as one text: read once, into memory sized from the file
// when it has a size; with `limit`, only the first `limit` characters of the
// text are read.
Text ReadWholeText(Input& input, bool raw, std::size_t limit = std::string::npos);

// Writes texts to a stream, checking every write; throws IoError.
class Output {
public:
    explicit Output(std::ostream& out) : out_(out) {}
    // The text as its bytes (`raw`), or in UTF-8 with LF line ends: a CR LF
    // pair becomes LF, also when a piece ends between the two, and so does a
    // CR on its own, so that no CR byte is ever written.
    void WriteText(TextView text, bool raw);
    void Write(std::string_view bytes);
    void Flush();

private:
    void Check();
    void WriteUtf8(TextView text);
    void WritePendingCr();
    std::ostream& out_;
    std::string utf8_;        // reused for the UTF-8 form of each text
    bool pendingCr_ = false;  // a text ended with CR: an LF may follow (written as one LF)
};

}  // namespace lettrix::cli

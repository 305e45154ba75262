// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 input to the program's texts, piece by piece: the conversion of
// Utf8ToCp1252 followed by NormalizeLineBreaks, and a leading byte order
// mark (U+FEFF) dropped, for input that arrives in blocks. A UTF-8 sequence
// or a CR LF pair cut by a block boundary converts as if the input were
// whole.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text.h"

namespace lettrix {

// The characters of a UTF-8 input that Windows-1252 has no byte for (a
// malformed or cut-off sequence counts as U+FFFD): how many there were, and
// the first kNamed different ones.
struct Unmapped {
    static constexpr std::size_t kNamed = 8;
    std::size_t count = 0;
    std::array<char32_t, kNamed> named{};
    std::size_t namedCount = 0;
    bool more = false;  // there were more different ones than named
    void Add(char32_t codePoint);
};

class Utf8InputDecoder {
public:
    // Counts the characters without a byte in `record` (when given); with
    // `drop` they are left out instead of becoming '?'.
    explicit Utf8InputDecoder(Unmapped* record = nullptr, bool drop = false)
        : record_(record != nullptr ? record : &own_), drop_(drop) {}
    // Appends the Windows-1252 text of `bytes`, the next piece of the input,
    // to `out`. A sequence cut off at the end of `bytes` waits for the next
    // piece.
    void Feed(std::string_view bytes, Text& out);
    // Ends the input: a sequence cut off by the end becomes '?'.
    void Finish(Text& out);

private:
    // Converts bytes[from, end) into `out`; returns where an unfinished
    // sequence at the end starts (`end` when there is none, or when `last`).
    std::size_t Convert(std::string_view bytes, std::size_t from, bool last, Text& out);

    // Notes a character without a byte; true when it is left out.
    bool Unmappable(char32_t codePoint);

    Unmapped own_;
    Unmapped* record_;
    bool drop_;
    char carry_[4] = {};
    std::size_t carryLength_ = 0;
    bool afterCr_ = false;  // the last character was a CR: a directly following LF goes
    bool atStart_ = true;   // nothing converted yet: a byte order mark is dropped
};

// The whole conversion at once.
Text DecodeUtf8Input(std::string_view bytes);

// True when every byte is below 128: the text is its own UTF-8 form.
bool IsAscii(TextView text);

// Appends the UTF-8 form of a Windows-1252 text to `out` (Cp1252ToUtf8 without
// a fresh string).
void AppendCp1252AsUtf8(TextView text, std::string& out);

}  // namespace lettrix

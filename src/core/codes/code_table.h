// SPDX-License-Identifier: GPL-3.0-or-later
// A code table that maps each byte to a short code text (possibly empty), and
// the loop that writes the codes of a whole text.
//
// Every entry is stored padded to W bytes, so the writing loop copies W bytes
// unconditionally and then advances by the entry's real length: no branch per
// character. The output is sized exactly from the byte counts of the text.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/text.h"

namespace lettrix {

// How often each byte value occurs in a text.
using ByteCounts = std::array<std::size_t, 256>;

inline ByteCounts CountBytes(TextView text) {
    // Four sets of counters, so that runs of one byte do not wait on each other.
    ByteCounts counts{};
    constexpr std::size_t kBlock = std::size_t{1} << 30;  // keeps 32-bit counters exact
    for (std::size_t start = 0; start < text.size(); start += kBlock) {
        const TextView block = text.substr(start, kBlock);
        std::array<std::array<std::uint32_t, 256>, 4> lanes{};
        std::size_t i = 0;
        for (; i + 4 <= block.size(); i += 4) {
            ++lanes[0][Byte(block[i])];
            ++lanes[1][Byte(block[i + 1])];
            ++lanes[2][Byte(block[i + 2])];
            ++lanes[3][Byte(block[i + 3])];
        }
        for (; i < block.size(); ++i) ++lanes[0][Byte(block[i])];
        for (std::size_t b = 0; b < 256; ++b)
            counts[b] += std::size_t{lanes[0][b]} + lanes[1][b] + lanes[2][b] + lanes[3][b];
    }
    return counts;
}

template <std::size_t W>
class ByteCodeTable {
public:
    // Gives `byte` the code `code` (at most W bytes).
    constexpr void Set(unsigned char byte, TextView code) {
        assert(code.size() <= W);
        for (std::size_t i = 0; i < W; ++i) codes_[byte][i] = i < code.size() ? code[i] : '\0';
        lengths_[byte] = static_cast<unsigned char>(code.size());
    }

    // The code of `byte`; empty when the byte has none.
    constexpr TextView operator[](unsigned char byte) const { return TextView(codes_[byte].data(), lengths_[byte]); }

    // The length of the codes of a text whose bytes occur `counts` times.
    std::size_t CodedLength(const ByteCounts& counts) const {
        std::size_t total = 0;
        for (std::size_t b = 0; b < 256; ++b) total += counts[b] * lengths_[b];
        return total;
    }

    // Appends to `out` the codes of every byte of `text`, in order.
    void AppendCodes(TextView text, Text& out) const { AppendCodes(text, CodedLength(CountBytes(text)), out); }

    // The same, when the length of the codes (CodedLength) is known already.
    void AppendCodes(TextView text, std::size_t total, Text& out) const {
        out.reserve(out.size() + total);
        // The codes are written into a small buffer that stays in the cache and
        // appended from there, so the output is written once, not zeroed first.
        constexpr std::size_t kChunk = 1024;
        char buffer[kChunk * W + W];
        for (std::size_t i = 0; i < text.size(); i += kChunk) {
            const TextView chunk = text.substr(i, kChunk);
            char* p = buffer;
            for (char c : chunk) {
                const unsigned char b = Byte(c);
                std::memcpy(p, codes_[b].data(), W);
                p += lengths_[b];
            }
            out.append(buffer, static_cast<std::size_t>(p - buffer));
        }
    }

private:
    std::array<std::array<char, W>, 256> codes_{};
    std::array<unsigned char, 256> lengths_{};
};

// Counts the characters of a text, given block by block, that an encoder
// leaves out. A line break of the text (CR LF, also across two blocks) counts
// as one character when the encoder writes neither CR nor LF.
class SkipCounter {
public:
    explicit SkipCounter(const std::array<bool, 256>& writes)
        : writes_(writes), lineBreaks_(!writes['\r'] && !writes['\n']) {}

    void Count(TextView block) {
        const ByteCounts counts = CountBytes(block);
        for (std::size_t b = 0; b < 256; ++b) {
            if (writes_[b] || counts[b] == 0) continue;
            // Each byte is looked for once in the whole stream: where it first
            // appears, so that the names follow the text.
            if (first_[b] == kUnseen) first_[b] = offset_ + block.find(static_cast<char>(b));
            skipped_[b] += counts[b];
        }
        offset_ += block.size();
        if (!lineBreaks_ || counts['\n'] == 0) {
            afterCr_ = !block.empty() ? block.back() == '\r' : afterCr_;
            return;
        }
        std::size_t pairs = 0;
        for (std::size_t at = block.find('\n'); at != TextView::npos; at = block.find('\n', at + 1))
            if (at > 0 ? block[at - 1] == '\r' : afterCr_) ++pairs;
        skipped_['\r'] -= pairs;
        skipped_['\n'] -= pairs;
        breaks_ += pairs;
        afterCr_ = block.back() == '\r';
    }

    // How many characters were left out.
    std::size_t count() const {
        std::size_t total = breaks_;
        for (std::size_t n : skipped_) total += n;
        return total;
    }

    // Each left-out character once, in the order in which they first appear
    // (so that a short list names what the user met first, umlauts included),
    // then "Zeilenumbruch", at most `named` of them and " ..." after them; control
    // characters as "U+0009", the others as themselves or, `quoted`, in
    // double quotes.
    Text Names(bool quoted, int named = 8) const {
        Text names;
        int listed = 0;
        auto add = [&](TextView name) {
            if (++listed > named) return;
            if (!names.empty()) names += ' ';
            names += name;
        };
        std::array<unsigned char, 256> order{};
        std::size_t seen = 0;
        for (std::size_t b = 0; b < 256; ++b)
            if (skipped_[b] != 0) order[seen++] = static_cast<unsigned char>(b);
        std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(seen),
                  [this](unsigned char x, unsigned char y) { return first_[x] < first_[y]; });
        for (std::size_t i = 0; i < seen; ++i) {
            const std::size_t b = order[i];
            if (b < 32 || b == 127) {
                add(CodePointName(static_cast<std::uint32_t>(b)));
            } else if (quoted) {
                const char name[] = {'"', static_cast<char>(b), '"'};
                add(TextView(name, 3));
            } else {
                const char name = static_cast<char>(b);
                add(TextView(&name, 1));
            }
        }
        if (breaks_ > 0) add("Zeilenumbruch");
        if (listed > named) names += " ...";
        return names;
    }

private:
    std::array<bool, 256> writes_;
    bool lineBreaks_;  // neither CR nor LF is written
    ByteCounts skipped_{};
    static constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
    std::array<std::size_t, 256> first_ = [] {  // where each left-out byte first appears
        std::array<std::size_t, 256> unseen{};
        unseen.fill(kUnseen);
        return unseen;
    }();
    std::size_t offset_ = 0;  // bytes counted so far
    std::size_t breaks_ = 0;
    bool afterCr_ = false;  // the last block ended with CR
};

// The characters of a whole text an encoder leaves out: how many, and their
// names as SkipCounter::Names gives them, unquoted.
struct SkippedText {
    std::size_t count = 0;
    Text names;
};
inline SkippedText FindSkipped(TextView text, const std::array<bool, 256>& writes, int named = 8) {
    SkipCounter counter(writes);
    counter.Count(text);
    return {counter.count(), counter.Names(false, named)};
}

// `writes` with the bytes that only lay a text out taken as written: space,
// tab, CR and LF. The windows' code listings are one line of codes with a
// space after each, so an encoder there that leaves these out loses nothing
// the user asked for; its warning names only the other characters.
inline std::array<bool, 256> TakingLayout(std::array<bool, 256> writes) {
    for (const unsigned char c : {' ', '\t', '\r', '\n'}) writes[c] = true;
    return writes;
}

// The first `count` characters of `text`, or all of it when `count` is larger:
// positions beyond the end of a text have no character.
inline TextView Prefix(TextView text, std::size_t count) {
    return text.substr(0, count < text.size() ? count : text.size());
}

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/utf8_input.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/codes/code_table.h"
#include "core/cp1252.h"

namespace lettrix {
namespace {

static_assert(std::endian::native == std::endian::little, "the eight-byte scan reads words little-endian");

constexpr char32_t kMalformed = 0xFFFFFFFF;

// True for the ASCII bytes that stand for themselves (everything but CR, LF).
constexpr std::array<bool, 256> MakePlain() {
    std::array<bool, 256> plain{};
    for (int b = 0; b < 0x80; ++b) plain[static_cast<std::size_t>(b)] = b != '\r' && b != '\n';
    return plain;
}
constexpr std::array<bool, 256> kPlain = MakePlain();

// The UTF-8 sequence at in[i], read as Utf8ToCp1252 reads it: its code point
// (kMalformed for a malformed or truncated sequence) and its length. False
// when the sequence is cut off by the end of `in` and more input follows.
bool ReadSequence(std::string_view in, std::size_t i, bool last, char32_t& cp, std::size_t& length) {
    const unsigned char b = Byte(in[i]);
    int extra = 0;
    char32_t value = 0;
    char32_t min = 0;
    if (b < 0x80) {
        cp = b;
        length = 1;
        return true;
    }
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        value = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        value = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        value = b & 0x07;
        min = 0x10000;
    } else {
        cp = kMalformed;
        length = 1;
        return true;
    }
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra); ++j) {
        if (i + j >= in.size()) {
            if (!last) return false;
            break;
        }
        if ((Byte(in[i + j]) & 0xC0) != 0x80) break;
        value = (value << 6) | (Byte(in[i + j]) & 0x3F);
    }
    length = j;
    if (j <= static_cast<std::size_t>(extra) || value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        cp = kMalformed;
    else
        cp = value;
    return true;
}

const ByteCodeTable<4>& Utf8Table() {
    static const ByteCodeTable<4> table = [] {
        ByteCodeTable<4> t;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            t.Set(byte, Cp1252ToUtf8(TextView(reinterpret_cast<const char*>(&byte), 1)));
        }
        return t;
    }();
    return table;
}

}  // namespace

void Unmapped::Add(char32_t codePoint) {
    ++count;
    for (std::size_t i = 0; i < namedCount; ++i)
        if (named[i] == codePoint) return;
    if (namedCount < kNamed)
        named[namedCount++] = codePoint;
    else
        more = true;
}

bool Utf8InputDecoder::Unmappable(char32_t codePoint) {
    record_->Add(codePoint);
    return drop_;
}

std::size_t Utf8InputDecoder::Convert(std::string_view bytes, std::size_t from, bool last, Text& out) {
    // Converted into a small buffer that stays in the cache, then appended:
    // every input byte gives at most two bytes (LF becomes CR LF).
    constexpr std::size_t kChunk = 8192;
    char buffer[2 * (kChunk + 4)];
    bool afterCr = afterCr_;
    std::size_t i = from;
    const std::size_t n = bytes.size();
    auto put = [&](char*& p, char c) {
        if (c == '\r') {
            *p++ = '\r';
            *p++ = '\n';
            afterCr = true;
            return;
        }
        if (c != '\n')
            *p++ = c;
        else if (!afterCr) {
            *p++ = '\r';
            *p++ = '\n';
        }
        afterCr = false;
    };
    while (i < n) {
        const std::size_t chunkEnd = std::min(n, i + kChunk);
        char* p = buffer;
        while (i < chunkEnd) {
            // Eight plain ASCII bytes at a time: no high bit, no CR, no LF.
            if (i + 8 <= chunkEnd) {
                std::uint64_t w;
                std::memcpy(&w, bytes.data() + i, 8);
                constexpr std::uint64_t kOnes = 0x0101010101010101u;
                constexpr std::uint64_t kHigh = 0x8080808080808080u;
                auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
                const std::uint64_t stops = (w & kHigh) | zeroByte(w ^ (kOnes * '\r')) | zeroByte(w ^ (kOnes * '\n'));
                // The lowest flagged byte is the first that is not plain (the
                // flags above it may be wrong); the bytes before it are copied.
                const std::size_t plain = stops == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(stops)) / 8;
                std::memcpy(p, &w, 8);
                p += plain;
                i += plain;
                if (plain > 0) afterCr = false;
                if (plain == 8) continue;
            }
            const unsigned char b = Byte(bytes[i]);
            if (kPlain[b]) {
                *p++ = static_cast<char>(b);
                afterCr = false;
                ++i;
                continue;
            }
            if (b < 0x80) {
                put(p, static_cast<char>(b));
                ++i;
                continue;
            }
            // Latin-1 letters (umlauts, "ß"): two bytes, the same byte in Windows-1252.
            if ((b == 0xC3 || b == 0xC2) && i + 1 < n) {
                const unsigned char c = Byte(bytes[i + 1]);
                if ((c & 0xC0) == 0x80 && (b == 0xC3 || c >= 0xA0)) {
                    *p++ = static_cast<char>(((b & 0x03) << 6) | (c & 0x3F));
                    afterCr = false;
                    atStart_ = false;
                    i += 2;
                    continue;
                }
            }
            char32_t cp = 0;
            std::size_t length = 0;
            if (!ReadSequence(bytes, i, last, cp, length)) {
                out.append(buffer, static_cast<std::size_t>(p - buffer));
                afterCr_ = afterCr;
                return i;
            }
            i += length;
            const bool byteOrderMark = atStart_ && cp == 0xFEFF;
            atStart_ = false;
            if (byteOrderMark) continue;
            const char c = cp == kMalformed ? '?' : UnicodeToCp1252(cp);
            if (c == '?' && cp != '?' && Unmappable(cp == kMalformed ? 0xFFFD : cp)) {
                afterCr = false;
                continue;
            }
            put(p, c);
        }
        out.append(buffer, static_cast<std::size_t>(p - buffer));
    }
    afterCr_ = afterCr;
    return n;
}

void Utf8InputDecoder::Feed(std::string_view bytes, Text& out) {
    if (bytes.empty()) return;
    std::size_t from = 0;
    if (carryLength_ > 0) {
        // The carried sequence with the bytes it still needs, converted on its own.
        const unsigned char lead = Byte(carry_[0]);
        const std::size_t needed = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        const std::size_t take = std::min(bytes.size(), needed - carryLength_);
        char joined[4];
        std::copy(carry_, carry_ + carryLength_, joined);
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take), joined + carryLength_);
        const std::string_view view(joined, carryLength_ + take);
        const std::size_t stop = Convert(view, 0, false, out);
        if (stop < carryLength_) {  // still cut off: every byte so far is carried
            std::copy(view.begin(), view.end(), carry_);
            carryLength_ = view.size();
            return;
        }
        from = stop - carryLength_;
        carryLength_ = 0;
    } else if (atStart_ && Byte(bytes[0]) != 0xEF) {
        atStart_ = false;
    }
    const std::size_t stop = Convert(bytes, from, false, out);
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(stop), bytes.end(), carry_);
    carryLength_ = bytes.size() - stop;
}

void Utf8InputDecoder::Finish(Text& out) {
    if (carryLength_ > 0) Convert(std::string_view(carry_, carryLength_), 0, true, out);
    carryLength_ = 0;
}

Text DecodeUtf8Input(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size() + bytes.size() / 16);
    Utf8InputDecoder decoder;
    decoder.Feed(bytes, out);
    decoder.Finish(out);
    return out;
}

bool IsAscii(TextView text) {
    // Eight bytes at a time: any high bit shows in the OR of the words.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
        if ((i & 4095) == 0 && (high & 0x8080808080808080u) != 0) return false;
    }
    for (; i < text.size(); ++i) high |= Byte(text[i]);
    return (high & 0x8080808080808080u) == 0;
}

void AppendCp1252AsUtf8(TextView text, std::string& out) { Utf8Table().AppendCodes(text, out); }

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// The token scan the decoders of written codes share: a text cut into tokens
// at separator bytes, with the line breaks reported on their own so that a
// decoder can keep the lines of its input.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "core/codes/code_result.h"
#include "core/text.h"

namespace lettrix {

// Which bytes separate tokens; CR and LF end a token too and are reported.
class Separators {
public:
    enum Kind : unsigned char { TokenByte = 0, Separator = 1, LineBreak = 2 };
    constexpr explicit Separators(TextView bytes) {
        for (char c : bytes) kinds_[static_cast<unsigned char>(c)] = Separator;
        kinds_['\r'] = LineBreak;
        kinds_['\n'] = LineBreak;
    }
    constexpr Kind operator[](char c) const { return kinds_[static_cast<unsigned char>(c)]; }

private:
    std::array<Kind, 256> kinds_{};
};

// Calls token(TextView) for every maximal run of bytes that are neither
// separators nor CR / LF, and lineBreak(char) for every CR and LF, in text
// order. Separators are not reported.
template <class TokenFn, class BreakFn>
void ScanTokens(TextView text, const Separators& separators, TokenFn&& token, BreakFn&& lineBreak) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const Separators::Kind kind = separators[*p];
        if (kind == Separators::Separator) {
            ++p;
        } else if (kind == Separators::LineBreak) {
            lineBreak(*p);
            ++p;
        } else {
            const char* start = p;
            do ++p;
            while (p < end && separators[*p] == Separators::TokenByte);
            token(TextView(start, static_cast<std::size_t>(p - start)));
        }
    }
}

// The text without the spaces, tabs and line breaks at its very end: the
// newline that ends a file or a pipe adds no line to a decoded text.
constexpr TextView WithoutTrailingBlanks(TextView text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return text.substr(0, end);
}

// Appends an unknown token to a decoder's output, between brackets.
inline void AppendUnknown(TextView token, Text& out) {
    out.push_back('[');
    out.append(token);
    out.push_back(']');
}

// Decodes a text whose tokens each stand for one character: lookup(token)
// gives that character, or 0 for a token the code does not know, which is
// kept between brackets. A lookup may also give a TextView, for codes whose
// tokens can stand for several characters (empty: unknown). Line breaks are kept, but not those at the very end
// (WithoutTrailingBlanks); `reserve` is the expected length of the result.
template <class LookupFn>
DecodedText DecodeTokens(TextView text, const Separators& separators, std::size_t reserve, LookupFn&& lookup) {
    DecodedText out;
    out.text.reserve(reserve);
    ScanTokens(
        WithoutTrailingBlanks(text), separators,
        [&](TextView token) {
            const auto reading = lookup(token);
            bool found;
            if constexpr (std::is_same_v<decltype(reading), const char>) {
                found = reading != 0;
                if (found) out.text.push_back(reading);
            } else {
                found = !reading.empty();
                if (found) out.text.append(reading);
            }
            if (found) {
                ++out.known;
            } else {
                AppendUnknown(token, out.text);
                ++out.unknown;
            }
        },
        [&](char c) { out.text.push_back(c); });
    return out;
}

}  // namespace lettrix

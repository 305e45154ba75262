// SPDX-License-Identifier: GPL-3.0-or-later
// The token scan the decoders of written codes share: a text cut into tokens
// at separator bytes, with the line breaks reported on their own so that a
// decoder can keep the lines of its input.
#pragma once

#include <array>
#include <cstddef>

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

// Appends an unknown token to a decoder's output, between brackets.
inline void AppendUnknown(TextView token, Text& out) {
    out.push_back('[');
    out.append(token);
    out.push_back(']');
}

// Decodes a text whose tokens each stand for one character: lookup(token)
// gives that character, or 0 for a token the code does not know, which is
// kept between brackets. Line breaks are kept; `reserve` is the expected
// length of the result.
template <class LookupFn>
DecodedText DecodeTokens(TextView text, const Separators& separators, std::size_t reserve, LookupFn&& lookup) {
    DecodedText out;
    out.text.reserve(reserve);
    ScanTokens(
        text, separators,
        [&](TextView token) {
            if (const char c = lookup(token); c != 0) {
                out.text.push_back(c);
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

// The token scan the decoders of written codes share: a text cut into tokens
// at separator bytes, with the line breaks reported on their own so that a
// decoder can keep the lines of its input.
#pragma once

#include <array>
#include <cstddef>

#include "core/text.h"

namespace lettrix {

// Which bytes separate tokens.
class Separators {
public:
    constexpr explicit Separators(TextView bytes) {
        for (char c : bytes) table_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator[](char c) const { return table_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> table_{};
};

// Calls token(TextView) for every maximal run of bytes that are neither
// separators nor CR / LF, and lineBreak(char) for every CR and LF, in text
// order. Separators are not reported.
template <class TokenFn, class BreakFn>
void ScanTokens(TextView text, const Separators& separators, TokenFn&& token, BreakFn&& lineBreak) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == '\r' || c == '\n') {
            lineBreak(c);
            ++p;
        } else if (separators[c]) {
            ++p;
        } else {
            const char* start = p;
            while (p < end && !separators[*p] && *p != '\r' && *p != '\n') ++p;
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

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// The result of the converters that fill both output panes.
#pragma once

#include <cstddef>

#include "core/text.h"

namespace lettrix {

// `first` goes to the first output pane, `second` to the second one.
struct TwoTexts {
    Text first;
    Text second;
};

}  // namespace lettrix

namespace lettrix {

// The result of a decoder that reads a text as tokens (groups, words, signs):
// `text` the decoded characters, with every token the code does not know
// kept between brackets ("[XYZ]"); `known` and `unknown` count the tokens.
struct DecodedText {
    Text text;
    std::size_t known = 0;
    std::size_t unknown = 0;
};

}  // namespace lettrix

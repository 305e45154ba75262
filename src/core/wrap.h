// SPDX-License-Identifier: GPL-3.0-or-later
// How a pane in a fixed-pitch font breaks a text into display lines.
//
// Every character takes one column. CR LF, a lone CR and a lone LF each end
// a line (a hard break). A line longer than the pane wraps after the last
// space that fits; that space may hang past the right edge, so a space in
// the column just beyond the last one still counts as fitting (also at the
// end of a hard line, which then needs no line of its own). A line without
// such a space wraps after exactly `columns` characters (a word longer than a
// line is broken anywhere). A text ending in a line break has an empty last
// line after it, as an editor shows it; the empty text is one empty line.
#pragma once

#include <cstddef>
#include <vector>

#include "core/text.h"

namespace lettrix {

// One display line: the characters shown are [begin, end) (a hanging space
// included, a line break not); `next` is where the following line starts
// (after the line break, or equal to `end` where the line wraps). The last
// line of a text is the one whose `end` is text.size().
struct DisplayLine {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
    friend bool operator==(const DisplayLine&, const DisplayLine&) = default;
};

// The display line starting at `start`, which must be the start of a display
// line (0, or the `next` of the line before), start <= text.size(). A
// `columns` of 0 counts as 1. Looks at no more than columns + 2 characters
// from `start`, so it is cheap to call for the lines in sight.
DisplayLine NextDisplayLine(TextView text, std::size_t start, std::size_t columns);

// The starts of all display lines, in order; never empty. Linear in the
// length of the text.
std::vector<std::size_t> DisplayLineStarts(TextView text, std::size_t columns);

// Whether the line that ends at `end` ends with a hard line break there
// (rather than wrapping or ending the text).
inline bool EndsWithLineBreak(TextView text, std::size_t end) {
    return end < text.size() && (text[end] == '\r' || text[end] == '\n');
}

}  // namespace lettrix

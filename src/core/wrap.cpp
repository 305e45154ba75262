// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wrap.h"

#include <algorithm>
#include <cstring>

namespace lettrix {

namespace {

// Position of the first `c` at or after `from`, or text.size().
std::size_t Find(TextView text, char c, std::size_t from) {
    if (from >= text.size()) return text.size();
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// The display line from `start`, given `brk`: the first line break at or
// after `start`, or text.size() when there is none. Any position beyond
// start + columns + 1 serves as well when no break is that near.
DisplayLine LineFrom(TextView text, std::size_t start, std::size_t columns, std::size_t brk) {
    const std::size_t n = text.size();
    if (brk - start <= columns || (brk - start == columns + 1 && text[brk - 1] == ' ')) {
        // The rest of the hard line fits, a space at its end hanging.
        if (brk >= n) return {start, n, n};
        std::size_t next = brk + 1;
        if (text[brk] == '\r' && next < n && text[next] == '\n') ++next;
        return {start, brk, next};
    }
    // Too long: start + columns is inside the text and no line break. The
    // last space up to that column (the hanging one included) ends the line.
    const void* space = memrchr(text.data() + start, ' ', columns + 1);
    if (space != nullptr) {
        const std::size_t after = static_cast<std::size_t>(static_cast<const char*>(space) - text.data()) + 1;
        return {start, after, after};
    }
    return {start, start + columns, start + columns};
}

}  // namespace

DisplayLine NextDisplayLine(TextView text, std::size_t start, std::size_t columns) {
    columns = std::max<std::size_t>(columns, 1);
    const std::size_t n = text.size();
    // A break just past the column after the last decides whether a space
    // there hangs at the end of the hard line.
    const std::size_t window = std::min(n, start + columns + 2);
    std::size_t brk = window < n ? window : n;
    for (std::size_t i = start; i < window; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            brk = i;
            break;
        }
    }
    return LineFrom(text, start, columns, brk);
}

std::vector<std::size_t> DisplayLineStarts(TextView text, std::size_t columns) {
    columns = std::max<std::size_t>(columns, 1);
    const std::size_t n = text.size();
    std::vector<std::size_t> starts;
    starts.reserve(n / columns + 1);
    // The next CR and the next LF are looked up only once the lines have
    // passed them, so each byte is searched about once.
    std::size_t cr = Find(text, '\r', 0);
    std::size_t lf = Find(text, '\n', 0);
    std::size_t start = 0;
    for (;;) {
        starts.push_back(start);
        if (cr < start) cr = Find(text, '\r', start);
        if (lf < start) lf = Find(text, '\n', start);
        const DisplayLine line = LineFrom(text, start, columns, std::min(cr, lf));
        if (line.end == n) break;
        start = line.next;
    }
    return starts;
}

}  // namespace lettrix

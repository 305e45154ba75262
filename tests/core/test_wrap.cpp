// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/wrap.h"
#include "test_support.h"

namespace lettrix {
void PrintTo(const DisplayLine& l, std::ostream* os) {
    *os << '{' << l.begin << ", " << l.end << ", " << l.next << '}';
}
}  // namespace lettrix

using namespace lettrix;

namespace {

// The rule written out plainly: split into hard lines, then cut each one
// while it is longer than the pane.
std::vector<DisplayLine> OracleLines(const Text& text, std::size_t columns) {
    if (columns == 0) columns = 1;
    std::vector<DisplayLine> lines;
    std::size_t pos = 0;
    for (;;) {
        std::size_t brk = text.find_first_of("\r\n", pos);
        const bool last = brk == Text::npos;
        if (last) brk = text.size();
        std::size_t next = brk;
        if (!last) next = text.compare(brk, 2, "\r\n") == 0 ? brk + 2 : brk + 1;
        std::size_t start = pos;
        // One space at the end of the hard line may hang past the edge.
        while (brk - start > columns && !(brk - start == columns + 1 && text[brk - 1] == ' ')) {
            const Text window = text.substr(start, columns + 1);
            const std::size_t space = window.rfind(' ');
            const std::size_t cut = space == Text::npos ? start + columns : start + space + 1;
            lines.push_back({start, cut, cut});
            start = cut;
        }
        lines.push_back({start, brk, next});
        if (last) return lines;
        pos = next;
    }
}

std::vector<DisplayLine> ChainedLines(const Text& text, std::size_t columns) {
    std::vector<DisplayLine> lines;
    std::size_t start = 0;
    for (;;) {
        lines.push_back(NextDisplayLine(text, start, columns));
        if (lines.back().end == text.size()) return lines;
        start = lines.back().next;
    }
}

std::vector<std::size_t> Starts(const std::vector<DisplayLine>& lines) {
    std::vector<std::size_t> starts;
    starts.reserve(lines.size());
    for (const DisplayLine& l : lines) starts.push_back(l.begin);
    return starts;
}

}  // namespace

TEST(Wrap, Examples) {
    struct Case {
        Text text;
        std::size_t columns;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {"", 4, {0}},
        {"abcd", 4, {0}},            // exactly full
        {"abcde", 4, {0, 4}},        // a word longer than the line breaks anywhere
        {"abcd efg", 4, {0, 5}},     // the space in the column past the edge hangs
        {"ab cd ef", 4, {0, 3, 6}},  // "ab cd" does not fit: break after "ab "
        {"abcd ", 4, {0}},           // a hanging space at the end takes no line
        {"ab \r\nc", 2, {0, 5}},     // nor before a line break
        {"ab  ", 2, {0, 3}},         // only one space hangs
        {"ab  cdef", 4, {0, 4}},     // the last space that fits wins
        {"a b c d e", 3, {0, 4, 8}},
        {"abc\r\ndef", 8, {0, 5}},        // CR LF is one break
        {"abc\rdef\nghi", 8, {0, 4, 8}},  // lone CR, lone LF
        {"ab\n\r", 8, {0, 3, 4}},         // LF then CR: two breaks, empty line after
        {"ab\r\n", 8, {0, 4}},            // a final break leaves an empty last line
        {"\r\n\r\n", 8, {0, 2, 4}},
        {"abcdefgh\r\nij", 4, {0, 4, 10}},  // a full line before the break does not add one
        {"abcd\r\n", 4, {0, 6}},
        {"01001000 01100001 ", 9, {0, 9}},  // the binary listing: one group a line
        {"xyz", 0, {0, 1, 2}},              // zero columns count as one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayLineStarts(c.text, c.columns), c.starts) << '"' << c.text << "\" / " << c.columns;
        EXPECT_EQ(Starts(OracleLines(c.text, c.columns)), c.starts) << '"' << c.text << "\" / " << c.columns;
    }
}

TEST(Wrap, LineBoundsAroundBreaksAndHangingSpaces) {
    const Text text = "ab cd\r\nxyzuvw";
    EXPECT_EQ(NextDisplayLine(text, 0, 4), (DisplayLine{0, 3, 3}));
    EXPECT_EQ(NextDisplayLine(text, 3, 4), (DisplayLine{3, 5, 7}));
    EXPECT_EQ(NextDisplayLine(text, 7, 4), (DisplayLine{7, 11, 11}));
    EXPECT_EQ(NextDisplayLine(text, 11, 4), (DisplayLine{11, 13, 13}));
    EXPECT_EQ(NextDisplayLine(text, 13, 4), (DisplayLine{13, 13, 13}));
    EXPECT_TRUE(EndsWithLineBreak(text, 5));
    EXPECT_FALSE(EndsWithLineBreak(text, 3));
    EXPECT_FALSE(EndsWithLineBreak(text, 13));
}

TEST(Wrap, MatchesTheRuleOnRandomTexts) {
    std::mt19937 rng(2024);
    // Few letters and many spaces and breaks, so that every case turns up
    // often: runs of spaces, CR LF against LF CR, words longer than a line.
    for (const TextView alphabet : {TextView("ab \r\n"), TextView("a    b"), TextView("abcdefg \r"), TextView()}) {
        for (int trial = 0; trial < 1500; ++trial) {
            const std::size_t columns = 1 + rng() % 9;
            const Text text = test_support::RandomText(rng, alphabet, rng() % 70);
            const std::vector<DisplayLine> expected = OracleLines(text, columns);
            ASSERT_EQ(ChainedLines(text, columns), expected) << '"' << text << "\" / " << columns;
            ASSERT_EQ(DisplayLineStarts(text, columns), Starts(expected)) << '"' << text << "\" / " << columns;
        }
    }
}

TEST(Wrap, LongTextAgreesWithTheRule) {
    std::mt19937 rng(7);
    const Text text = test_support::RandomText(rng, "0101010101 \r\n", 200000);
    for (std::size_t columns : {1u, 29u, 80u})
        EXPECT_EQ(DisplayLineStarts(text, columns), Starts(OracleLines(text, columns))) << columns;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PaneBlocks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/wrap.h"

namespace platform {

namespace {

// Cuts a text into bounded blocks and provides the marks that later tell a cut from a line break.
// SplitForPane walks the text paragraph by paragraph, gathering short ones into a block and
// cutting long ones between display lines; its flags say which blocks follow a cut. The mark
// functions read a mark from a block's format or return a format with it changed, and putting that
// format on a block is left to the caller. The two property numbers must stay distinct, since one
// block can carry both marks.
constexpr int kContinuationProperty = QTextFormat::UserProperty + 1;
constexpr int kContinuedProperty = QTextFormat::UserProperty + 2;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == kLineSeparator || c == kParagraphSeparator; }

// What the wrap rule needs of the text, one byte per UTF-16 unit so that
// positions agree: spaces, line breaks, and everything else.
std::string Shadow(QStringView text) {
    std::string shadow(static_cast<std::size_t>(text.size()), 'x');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ')
            shadow[static_cast<std::size_t>(i)] = ' ';
        else if (IsLineBreak(c))
            shadow[static_cast<std::size_t>(i)] = c == u'\r' ? '\r' : '\n';
    }
    return shadow;
}

}  // namespace

PaneBlocks SplitForPane(QStringView text, std::size_t columns, PaneWrap wrap) {
    // With 0 columns the cutting loop below would never advance when wrapping anywhere.
    columns = std::max<std::size_t>(columns, 1);
    const std::string shadow = wrap == PaneWrap::WordBoundary ? Shadow(text) : std::string();
    const std::size_t n = static_cast<std::size_t>(text.size());
    PaneBlocks out;
    QString block;
    bool continuation = false;
    // The argument describes the block about to start; the finished one is stored with the flag
    // set by the flush before it.
    auto flush = [&](bool nextIsContinuation) {
        out.blocks.push_back(std::move(block));
        out.continuation.push_back(continuation);
        block = QString();
        continuation = nextIsContinuation;
    };
    auto append = [&](std::size_t from, std::size_t to) {
        block.append(text.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from)));
    };

    std::size_t pos = 0;
    bool first = true;
    for (;;) {
        std::size_t end = pos;
        while (end < n && !IsLineBreak(text[static_cast<qsizetype>(end)].unicode())) ++end;
        const std::size_t length = end - pos;
        if (!first) {
            // The line break before this paragraph: a block boundary when the
            // paragraph does not fit the current block, else a separator.
            if (!block.isEmpty() && static_cast<std::size_t>(block.size()) + length > kPaneBlockChars)
                flush(false);
            else
                block.append(QChar(kLineSeparator));
        }
        first = false;
        if (static_cast<std::size_t>(block.size()) + length <= kPaneBlockChars) {
            append(pos, end);
        } else {
            // A long paragraph: whole display lines per block.
            std::size_t p = pos;
            while (p < end) {
                std::size_t lineEnd = 0;
                if (wrap == PaneWrap::Anywhere) {
                    lineEnd = std::min(p + columns, end);
                } else {
                    const lettrix::DisplayLine line =
                        lettrix::NextDisplayLine(lettrix::TextView(shadow.data(), end), p, columns);
                    // Kept inside the paragraph and at least one character on, so that the loop
                    // ends.
                    lineEnd = std::max(std::min(line.end, end), p + 1);
                }
                // The test p > pos ensures that a continuation has a part of the same paragraph
                // before it. For a text of one 5000-character paragraph wrapped anywhere at 80
                // columns, 25 lines make 2000 and a 26th would make 2080, over 2048, so the blocks
                // hold 2000, 2000 and 1000.
                if (p > pos && static_cast<std::size_t>(block.size()) + (lineEnd - p) > kPaneBlockChars) flush(true);
                append(p, lineEnd);
                p = lineEnd;
            }
        }
        // A text ending in a line break goes round once more with an empty paragraph, which keeps
        // that final break.
        if (end >= n) break;
        // CR LF is one line break.
        pos = end + 1;
        if (text[static_cast<qsizetype>(end)] == u'\r' && pos < n && text[static_cast<qsizetype>(pos)] == u'\n') ++pos;
        if (pos > n) break;
    }
    // Runs for an empty text too, so the result has at least one block.
    flush(false);
    return out;
}

// A block without the property reads as false, so ordinary blocks need no mark.
bool IsContinuation(const QTextBlock& block) { return block.blockFormat().boolProperty(kContinuationProperty); }

namespace {

// Switching a mark off removes the property instead of storing false, so the format carries no
// trace of it.
QTextBlockFormat WithMark(QTextBlockFormat format, int property, bool on) {
    if (on)
        format.setProperty(property, true);
    else
        format.clearProperty(property);
    return format;
}

}  // namespace

QTextBlockFormat ContinuationFormat(QTextBlockFormat format, bool continuation) {
    return WithMark(std::move(format), kContinuationProperty, continuation);
}

bool IsContinued(const QTextBlock& block) { return block.blockFormat().boolProperty(kContinuedProperty); }

QTextBlockFormat ContinuedFormat(QTextBlockFormat format, bool continued) {
    return WithMark(std::move(format), kContinuedProperty, continued);
}

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// How the input pane holds a long text. Qt lays out a text block (a
// paragraph) whole and keeps one entry per block, so a pane with one
// paragraph of megabytes, or with hundreds of thousands of short lines, is
// slow to fill and to show. A long text is therefore held in blocks of about
// kPaneBlockChars characters: the line breaks inside a block are line
// separators (U+2028), and a paragraph longer than a block is cut between two
// of its display lines into "continuation" blocks, which join the block
// before them without a line break when the pane is read. Where the cut falls
// on a display line boundary the pane looks exactly as if the paragraph were
// one block.
#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <cstddef>
#include <vector>

namespace platform {

constexpr std::size_t kPaneBlockChars = 2048;
// Texts up to this length are held as Qt holds them: one block a paragraph.
constexpr std::size_t kLongPaneText = 8192;

struct PaneBlocks {
    // The blocks, each without line breaks of its own except U+2028.
    std::vector<QString> blocks;
    // For each block, whether it continues the block before it (the first
    // block never does).
    std::vector<bool> continuation;
};

// How the pane wraps: at word boundaries (a word longer than a line broken
// anywhere) or anywhere.
enum class PaneWrap { WordBoundary, Anywhere };

// Cuts `text` (CR LF, CR, LF, U+2028 and U+2029 each one line break) into
// blocks for a pane `columns` characters wide.
PaneBlocks SplitForPane(QStringView text, std::size_t columns, PaneWrap wrap);

// The block property that marks a continuation block: the separator before
// it is a cut, not a line break.
bool IsContinuation(const QTextBlock& block);
QTextBlockFormat ContinuationFormat(QTextBlockFormat format, bool continuation);

// The same cut as seen from the block before it: the block is continued by
// the next one. A cut is marked on both of its sides because Qt keeps only
// one block's format when an edit joins blocks - the first's when the edit
// starts inside a block, the last's when it starts at a block's start - so
// that one side of the joined block may carry a mark of a separator that is
// gone, while the untouched block on that side still knows the truth (see
// Memo::mendCuts).
bool IsContinued(const QTextBlock& block);
QTextBlockFormat ContinuedFormat(QTextBlockFormat format, bool continued);

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Read-only text pane for long results. It keeps the text once, as its
// Windows-1252 bytes, with an index of where each display line starts, and
// paints only the lines in sight, so writing and showing a text costs the
// same whether it is one short line or one paragraph of 100 MB. The font is
// taken as fixed-pitch (every character one column), which makes wrapping
// arithmetic (core/wrap.h).
//
// Positions (caret, selection) are byte positions in text(); a position never
// falls between the CR and the LF of a CR LF. Screen readers see the text
// through an accessible text field in which each line break - CR LF, a lone
// CR, a lone LF - is one character "\n".
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/text.h"
#include "core/wrap.h"

class QMenu;

namespace platform {

class ReadOnlyMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReadOnlyMemo(QWidget* parent = nullptr);

    // Exactly the bytes last written, less any code 0 (a pane cannot hold it).
    lettrix::Text text() const { return stored_; }
    lettrix::TextView view() const { return stored_; }
    void setText(lettrix::TextView text);
    // Takes the text over without copying it.
    void setText(lettrix::Text&& text);
    void setText(const char* text) { setText(lettrix::TextView(text)); }
    // Lines: each stored followed by CR LF, the last one included.
    void setLines(const std::vector<lettrix::Text>& lines);
    void clear();

    // ---- caret and selection (byte positions)
    std::size_t caretPosition() const { return caret_; }
    std::size_t anchorPosition() const { return anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    // Selects from `anchor` to `caret` (equal: no selection, caret only).
    void setSelection(std::size_t anchor, std::size_t caret);
    void selectAll();
    // The selection with each line break as "\n", as the clipboard gets it.
    QString selectedText() const;
    void copy() const;
    // "&Kopieren" and "Alles &auswählen", for the context menu.
    QMenu* createContextMenu(QWidget* parent);

    // ---- layout
    std::size_t columns() const { return columns_; }
    std::size_t lineCount() const { return starts_.size(); }
    lettrix::DisplayLine line(std::size_t index) const;
    // The display line showing `pos`; at the start of a wrapped line,
    // `atLineEnd` picks the end of the line before.
    std::size_t lineOf(std::size_t pos, bool atLineEnd = false) const;
    int firstVisibleLine() const;
    // Lines that fit whole in the pane (at least 1).
    int visibleLineCount() const;
    // Scrolls as little as needed to show the line of `pos`.
    void ensureVisible(std::size_t pos, bool atLineEnd = false);
    // The position nearest to a point of the viewport.
    std::size_t positionAt(QPoint point) const;
    // The cell of the character at `pos`, in viewport coordinates.
    QRectF characterRect(std::size_t pos) const;
    // [begin, end) of the word, space run or mark run around `pos`.
    std::pair<std::size_t, std::size_t> wordAt(std::size_t pos) const;

    // ---- display offsets: a line break (CR LF too) counts as one character
    std::size_t characterCount() const { return stored_.size() - crlf_.size(); }
    std::size_t offsetOfPosition(std::size_t pos) const;
    std::size_t positionOfOffset(std::size_t offset) const;
    // Bytes [begin, end) with each line break as "\n".
    QString displayText(std::size_t begin, std::size_t end) const;
    // One step from `pos` (a CR LF is one step).
    std::size_t nextPosition(std::size_t pos) const;
    std::size_t previousPosition(std::size_t pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Motion { Left, Right, Up, Down, PageUp, PageDown, LineStart, LineEnd, Start, End };

    void textReplaced();
    void measureFont();
    void rewrap();
    void updateScrollBar();
    void moveCaret(Motion motion, bool select);
    // Sets anchor and caret, repaints and tells the accessibility layer.
    void place(std::size_t anchor, std::size_t caret, bool atLineEnd);
    // The position `column` characters into display line `index`, or its end.
    std::pair<std::size_t, bool> positionInLine(std::size_t index, std::size_t column) const;
    bool wrapsAfter(const lettrix::DisplayLine& l) const { return l.end == l.next && l.end < stored_.size(); }
    std::size_t clampPosition(std::size_t pos) const;

    lettrix::Text stored_;
    std::vector<std::size_t> starts_{0};  // display line starts
    std::vector<std::size_t> crlf_;       // positions of the CR of each CR LF, ascending
    std::size_t columns_ = 1;
    qreal advance_ = 8;  // width of one character
    int lineHeight_ = 16;
    qreal ascent_ = 12;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    bool caretAtLineEnd_ = false;
    std::ptrdiff_t goalColumn_ = -1;  // kept while moving up and down
    bool dragging_ = false;
};

}  // namespace platform

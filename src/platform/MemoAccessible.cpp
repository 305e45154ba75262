// SPDX-License-Identifier: GPL-3.0-or-later
// The input pane as screen readers see it: an editable text field whose text
// is the pane's text, each line break one character "\n". The cuts between
// continuation blocks (PaneBlocks.h) are no characters at all, so offsets
// count exactly the characters of the text, however long it is.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/Memo.h"
#include "platform/PaneBlocks.h"

namespace platform {

namespace {

// Answers a screen reader's questions and edits by translating between two ways of counting: text
// offsets and document positions. MemoAccessible keeps no state of its own; a call that needs
// offsets builds a PaneOffsets from the document as it stands, converts, and then asks the Memo or
// its cursor. Requests for a character, word, line or paragraph go through unitAt, which picks the
// search, and unitText, which reports the range with its text. Edits end in Memo::replaceRange.
// The factory at the end ties the class to Memo widgets and has to be installed before Qt looks
// for their interface.
bool IsLineSeparator(QChar c) { return c == QChar(0x2028) || c == QChar(0x2029); }

// Offsets and document positions. A document position counts every block
// separator; an offset leaves out those before continuation blocks.
class PaneOffsets {
public:
    // Scans the blocks once, so the object is a snapshot: after an edit its cuts may no longer fit
    // the document. A pane without continuations skips the scan, and offsets then equal positions.
    explicit PaneOffsets(const Memo& memo) : doc_(*memo.document()) {
        if (!memo.hasContinuations()) return;
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next())
            if (IsContinuation(block)) cuts_.push_back(block.position());
    }

    // Characters of the text: the document's, less its final separator and
    // the cuts.
    int count() const { return doc_.characterCount() - 1 - static_cast<int>(cuts_.size()); }

    int offsetOf(int position) const {
        // A cut (the separator before a continuation block, at its position
        // - 1) takes the offset of the character after it.
        const auto before = std::upper_bound(cuts_.begin(), cuts_.end(), position);
        // With "abc" continued by "de", the second block starts at position 4, so cuts_ is {4}.
        // Position 4 gives 4 - 1 = 3, and position 3, the cut itself, gives 3 as well.
        return position - static_cast<int>(before - cuts_.begin());
    }

    int positionOf(int offset) const {
        offset = std::clamp(offset, 0, count());
        // The position grows by one for every cut at or before it.
        int position = offset;
        // Each cut is compared with the position already grown, so cuts_ must be ascending. With
        // cuts_ {4}, offset 4 becomes position 5, while offset 3 stays at 3, the end of the
        // earlier block.
        for (int cut : cuts_) {
            if (cut > position) break;
            ++position;
        }
        return position;
    }

    // The text between two offsets, line breaks as "\n".
    QString text(int startOffset, int endOffset) const {
        const int start = positionOf(startOffset);
        const int end = positionOf(endOffset);
        QString out;
        if (end <= start) return out;
        out.reserve(endOffset - startOffset);
        for (QTextBlock block = doc_.findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            const int blockStart = block.position();
            // length() counts the block's separator, so this is the separator's own position, one
            // past the block's last character.
            const int separator = blockStart + block.length() - 1;
            const int from = std::max(start, blockStart) - blockStart;
            const int to = std::min(end, separator) - blockStart;
            if (to > from) out += block.text().mid(from, to - from);
            // The separator after the block is a line break unless a
            // continuation follows.
            const QTextBlock next = block.next();
            if (separator < end && next.isValid() && !IsContinuation(next)) out += u'\n';
        }
        // Blocks of a long text hold their inner line breaks as U+2028. Replacing one character by
        // one keeps the length, so offsets still match.
        for (QChar& c : out)
            if (IsLineSeparator(c)) c = u'\n';
        return out;
    }

private:
    const QTextDocument& doc_;
    std::vector<int> cuts_;  // positions of the continuation blocks, ascending
};

// Offsets taken and returned by the interface methods are text offsets, never document positions;
// the conversion happens inside the methods.
class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(Memo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        // Editing is withheld while the pane is read-only, so the answer can change during the
        // pane's life.
        if (type == QAccessible::EditableTextInterface && !memo()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = memo()->isReadOnly();
        s.editable = !memo()->isReadOnly();
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // ---- QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = memo()->textCursor();
        // The pane has a single selection, index 0. For another index, or with nothing selected,
        // the zeros set above stand as an empty range.
        if (selectionIndex != 0 || !cursor.hasSelection()) return;
        const PaneOffsets offsets(*memo());
        *startOffset = offsets.offsetOf(cursor.selectionStart());
        *endOffset = offsets.offsetOf(cursor.selectionEnd());
    }
    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }
    // The pane holds one selection at a time, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) return;
        QTextCursor cursor = memo()->textCursor();
        cursor.clearSelection();
        memo()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        const PaneOffsets offsets(*memo());
        QTextCursor cursor = memo()->textCursor();
        // The first call sets anchor and caret together, the second moves the caret alone. The
        // caret thus ends at endOffset, even where that lies before startOffset.
        cursor.setPosition(offsets.positionOf(startOffset));
        cursor.setPosition(offsets.positionOf(endOffset), QTextCursor::KeepAnchor);
        memo()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return PaneOffsets(*memo()).offsetOf(memo()->textCursor().position()); }
    void setCursorPosition(int offset) override {
        QTextCursor cursor = memo()->textCursor();
        cursor.setPosition(PaneOffsets(*memo()).positionOf(offset));
        memo()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override {
        const PaneOffsets offsets(*memo());
        const int count = offsets.count();
        // A negative or too large end means the end of the text: with 5 characters, (2, -1) reads
        // offsets 2 to 5. The end is settled first because the start is clamped against it.
        if (endOffset < 0 || endOffset > count) endOffset = count;
        startOffset = std::clamp(startOffset, 0, endOffset);
        return offsets.text(startOffset, endOffset);
    }
    int characterCount() const override { return PaneOffsets(*memo()).count(); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        const PaneOffsets offsets(*memo());
        const auto [b, e] = unitAt(offsets, offset, boundary);
        return unitText(offsets, b, e, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        const PaneOffsets offsets(*memo());
        // The character just before this unit belongs to the previous one. In "ab cd" the word
        // unit at offset 3 is [3, 5), so offset 2 is looked up next and gives [2, 3), the space.
        const int begin = unitAt(offsets, offset, boundary).first;
        if (begin == 0 || boundary == QAccessible::NoBoundary) return unitText(offsets, 0, 0, startOffset, endOffset);
        const auto [b, e] = unitAt(offsets, begin - 1, boundary);
        return unitText(offsets, b, e, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        const PaneOffsets offsets(*memo());
        // Units are half open, so the end of this one is the first offset of the next. At the end
        // of the text the answer is the empty range at count.
        const int end = unitAt(offsets, offset, boundary).second;
        const int count = offsets.count();
        if (end >= count || boundary == QAccessible::NoBoundary)
            return unitText(offsets, count, count, startOffset, endOffset);
        const auto [b, e] = unitAt(offsets, end, boundary);
        return unitText(offsets, b, e, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        // A cursor of its own, so that measuring leaves the user's caret and selection alone.
        QTextCursor cursor(memo()->document());
        cursor.setPosition(PaneOffsets(*memo()).positionOf(offset));
        const QRect r = memo()->cursorRect(cursor);
        const QFontMetrics metrics(memo()->font());
        // The caret's rectangle, widened to the font's average character width, which may differ
        // from the character's own. Accessibility clients expect screen coordinates, hence the
        // mapping from the viewport.
        return QRect(memo()->viewport()->mapToGlobal(r.topLeft()), QSize(metrics.averageCharWidth(), r.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = memo()->viewport()->mapFromGlobal(point);
        // cursorForPosition gives a nearby position even for a point outside the pane, so such a
        // point is answered with -1 first.
        if (!memo()->viewport()->rect().contains(local)) return -1;
        return PaneOffsets(*memo()).offsetOf(memo()->cursorForPosition(local).position());
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        const PaneOffsets offsets(*memo());
        // The end is shown first and the start last, so that the start is what remains in view
        // when both do not fit.
        memo()->showPosition(offsets.positionOf(endIndex));
        memo()->showPosition(offsets.positionOf(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run without attributes: the whole text.
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // ---- QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // interface_cast checks this only when the interface is asked for; a client may still hold
        // it after the pane has become read-only.
        if (memo()->isReadOnly()) return;
        const PaneOffsets offsets(*memo());
        // The offsets may come in either order. Both are converted before replaceRange changes the
        // document, after which the snapshot in offsets is out of date.
        memo()->replaceRange(offsets.positionOf(std::min(startOffset, endOffset)),
                             offsets.positionOf(std::max(startOffset, endOffset)), text);
    }

private:
    Memo* memo() const { return static_cast<Memo*>(widget()); }

    static QString unitText(const PaneOffsets& offsets, int begin, int end, int* startOffset, int* endOffset) {
        *startOffset = begin;
        *endOffset = end;
        return offsets.text(begin, end);
    }

    // Offsets [begin, end) of the unit around `offset`.
    std::pair<int, int> unitAt(const PaneOffsets& offsets, int offset, QAccessible::TextBoundaryType boundary) const {
        const int count = offsets.count();
        // The searches below rely on the offset lying between 0 and count, both included.
        offset = std::clamp(offset, 0, count);
        switch (boundary) {
            case QAccessible::CharBoundary: return {offset, std::min(offset + 1, count)};
            case QAccessible::WordBoundary:
            case QAccessible::SentenceBoundary: return boundedUnit(offsets, offset, boundary);
            case QAccessible::LineBoundary: return displayLine(offsets, offset);
            case QAccessible::ParagraphBoundary: return hardLine(offsets, offset);
            case QAccessible::NoBoundary: break;
        }
        return {0, count};
    }

    // A word or sentence, found in the text around the offset (a window of a
    // few thousand characters, so that the cost does not grow with the text).
    static std::pair<int, int> boundedUnit(const PaneOffsets& offsets, int offset,
                                           QAccessible::TextBoundaryType boundary) {
        // Reach on each side: for offset 10000 in a long text the window is [5904, 14096), and the
        // offset sits at 4096 within it. A unit reaching past the window is cut at its edge.
        constexpr int kWindow = 4096;
        const int from = std::max(0, offset - kWindow);
        const int to = std::min(offsets.count(), offset + kWindow);
        const QString window = offsets.text(from, to);
        QTextBoundaryFinder finder(
            boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, window);
        const int at = offset - from;
        finder.setPosition(at);
        // An offset already on a boundary begins its own unit; stepping back from there would take
        // in the unit before it.
        int begin = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
        if (begin < 0) begin = 0;
        // toPreviousBoundary may have moved the finder, so it is set back before searching
        // forward.
        finder.setPosition(at);
        int end = finder.toNextBoundary();
        if (end < 0) end = static_cast<int>(window.size());
        return {from + begin, from + end};
    }

    // The display line: the laid-out line of its block, with the line break
    // after it when it ends a hard line.
    std::pair<int, int> displayLine(const PaneOffsets& offsets, int offset) const {
        const int position = offsets.positionOf(offset);
        const QTextBlock block = memo()->document()->findBlock(position);
        if (!block.isValid()) return {offset, offset};
        const QTextLayout* layout = block.layout();
        // The whole block without its separator serves where there is no laid-out line to narrow
        // it to.
        int begin = block.position();
        int end = block.position() + block.length() - 1;
        if (layout != nullptr && layout->lineCount() > 0) {
            // Layout positions count from the start of the block, hence the subtraction here and
            // the additions below.
            const QTextLine line = layout->lineForTextPosition(position - block.position());
            if (line.isValid()) {
                begin = block.position() + line.textStart();
                end = begin + line.textLength();
            }
        }
        const int last = block.position() + block.length() - 1;
        // Only a line reaching the block's end can be followed by its separator, which counts as a
        // character only when it is a line break and not a cut. With two separate blocks "ab" and
        // "cd", offset 0 gives [0, 3), the break included.
        const bool breakFollows = end >= last && block.next().isValid() && !IsContinuation(block.next());
        return {offsets.offsetOf(begin), std::min(offsets.count(), offsets.offsetOf(end) + (breakFollows ? 1 : 0))};
    }

    // The hard line around the offset, its line break included.
    static std::pair<int, int> hardLine(const PaneOffsets& offsets, int offset) {
        const int count = offsets.count();
        // Searched in steps, so that a short line costs little in a long text.
        int begin = offset;
        // Looks back over 256 characters, then 512, 1024 and so on, until a break or the start of
        // the text turns up.
        for (int step = 256;; step *= 2) {
            const int from = std::max(0, offset - step);
            const QString before = offsets.text(from, offset);
            const qsizetype brk = before.lastIndexOf(u'\n');
            if (brk >= 0) {
                // The line starts after the break. In "ab\ncd", offset 3 finds the break at index
                // 2, so begin is 3.
                begin = from + static_cast<int>(brk) + 1;
                break;
            }
            if (from == 0) {
                begin = 0;
                break;
            }
        }
        int end = count;
        // This search includes the character at the offset, so a break standing there ends the
        // line it belongs to: offset 2 in "ab\ncd" gives [0, 3). Without a break, end keeps the
        // value count.
        for (int step = 256;; step *= 2) {
            const int to = std::min(count, offset + step);
            const QString after = offsets.text(offset, to);
            const qsizetype brk = after.indexOf(u'\n');
            if (brk >= 0) {
                end = offset + static_cast<int>(brk) + 1;
                break;
            }
            if (to == count) break;
        }
        return {begin, end};
    }
};

QAccessibleInterface* MemoAccessibleFactory(const QString& className, QObject* object) {
    // The name check is what makes the cast valid; null tells Qt that this factory has nothing for
    // the object.
    if (className == QLatin1String("platform::Memo") && object != nullptr && object->isWidgetType())
        return new MemoAccessible(static_cast<Memo*>(object));
    return nullptr;
}

}  // namespace

void InstallMemoAccessible() {
    // A local static is initialised once, so the factory is installed a single time however many
    // panes call this.
    static const bool installed = [] {
        QAccessible::installFactory(&MemoAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace platform

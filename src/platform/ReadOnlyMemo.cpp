// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ReadOnlyMemo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/cp1252.h"
#include "platform/Encoding.h"

namespace platform {

namespace {

// Space between the frame and the text, as in the input pane.
constexpr int kMargin = 4;

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// What a line shows: the Windows-1252 characters, control codes as spaces
// (each keeps its one column).
QString ShownLine(lettrix::TextView bytes) {
    // Every byte yields exactly one QChar, so the uninitialized buffer is filled completely and
    // column n of the drawn line is byte n of the stored one; the selection and caret arithmetic
    // in paintEvent depends on that.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (char c : bytes) {
        const char32_t u = lettrix::Cp1252ToUnicode(lettrix::Byte(c));
        *d++ = (u < 0x20 || (u >= 0x7F && u < 0xA0)) ? QChar(u' ') : QChar(static_cast<char16_t>(u));
    }
    return out;
}

// Words for double clicks and screen readers: runs of letters and digits,
// runs of blanks, runs of other marks; each line break stands alone.
int CharacterClass(char c) {
    // wordAt deals with breaks before it compares classes, so the 0 here serves to stop a run of
    // blanks or letters at the end of a line.
    if (IsBreak(c)) return 0;
    const char32_t u = lettrix::Cp1252ToUnicode(lettrix::Byte(c));
    if (u <= 0x20 || u == 0xA0 || (u >= 0x7F && u < 0xA0)) return 1;
    return QChar(static_cast<char16_t>(u)).isLetterOrNumber() || u == '_' ? 2 : 3;
}

// ---- the accessible text field

class ReadOnlyMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyMemoAccessible(ReadOnlyMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    // QAccessibleWidget does not offer the text interface by itself; without this answer a screen
    // reader would find the widget but not its text, caret or selection.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // ---- QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !memo()->hasSelection()) return;
        *startOffset = offset(memo()->selectionStart());
        *endOffset = offset(memo()->selectionEnd());
    }
    int selectionCount() const override { return memo()->hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) memo()->setSelection(memo()->caretPosition(), memo()->caretPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        memo()->setSelection(position(startOffset), position(endOffset));
    }
    int cursorPosition() const override { return offset(memo()->caretPosition()); }
    void setCursorPosition(int offset) override {
        const std::size_t pos = position(offset);
        memo()->setSelection(pos, pos);
    }
    QString text(int startOffset, int endOffset) const override {
        const int count = characterCount();
        // A negative end, or one past the text, means the end of the text. For "ab" CR LF "cd",
        // five characters, text(0, -1) gives all five, with one line feed for the break.
        if (endOffset < 0 || endOffset > count) endOffset = count;
        startOffset = std::clamp(startOffset, 0, endOffset);
        return memo()->displayText(position(startOffset), position(endOffset));
    }
    int characterCount() const override {
        return static_cast<int>(std::min<std::size_t>(memo()->characterCount(), INT_MAX));
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        const auto [b, e] = unitAt(position(offset), boundary);
        return unitText(b, e, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        // The unit before is the one around the character just ahead of this unit's start. In "one
        // two", offset 5 lies in the word beginning at 4, position 3 is the blank, and the result
        // is that blank, not "one".
        const std::size_t begin = unitAt(position(offset), boundary).first;
        if (begin == 0 || boundary == QAccessible::NoBoundary) return unitText(0, 0, startOffset, endOffset);
        const auto [b, e] = unitAt(memo()->previousPosition(begin), boundary);
        return unitText(b, e, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        const std::size_t end = unitAt(position(offset), boundary).second;
        const std::size_t size = memo()->view().size();
        if (end >= size || boundary == QAccessible::NoBoundary) return unitText(size, size, startOffset, endOffset);
        const auto [b, e] = unitAt(end, boundary);
        return unitText(b, e, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        const QRectF cell = memo()->characterRect(position(offset));
        const QWidget* viewport = memo()->viewport();
        return QRect(viewport->mapToGlobal(cell.topLeft().toPoint()), cell.size().toSize());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QWidget* viewport = memo()->viewport();
        const QPoint local = viewport->mapFromGlobal(point);
        if (!viewport->rect().contains(local)) return -1;
        return offset(memo()->positionAt(local));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The order matters when both ends do not fit: the start is scrolled to last and so stays
        // visible.
        memo()->ensureVisible(position(endIndex));
        memo()->ensureVisible(position(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run without attributes: the whole text.
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    ReadOnlyMemo* memo() const { return static_cast<ReadOnlyMemo*>(widget()); }
    // Two ways of counting meet here. The memo works in positions, byte indexes into its text
    // where CR LF takes two; assistive tools use offsets, where it is one character. Whatever
    // comes in passes through position() and whatever goes out through offset(), or the numbers
    // drift by one for each CR LF before them.
    int offset(std::size_t pos) const {
        return static_cast<int>(std::min<std::size_t>(memo()->offsetOfPosition(pos), INT_MAX));
    }
    std::size_t position(int offset) const {
        return memo()->positionOfOffset(static_cast<std::size_t>(std::clamp(offset, 0, characterCount())));
    }

    QString unitText(std::size_t begin, std::size_t end, int* startOffset, int* endOffset) const {
        *startOffset = offset(begin);
        *endOffset = offset(end);
        return memo()->displayText(begin, end);
    }

    // Bytes [begin, end) of the unit around `pos`.
    std::pair<std::size_t, std::size_t> unitAt(std::size_t pos, QAccessible::TextBoundaryType boundary) const {
        const lettrix::TextView t = memo()->view();
        switch (boundary) {
            case QAccessible::CharBoundary: return {pos, memo()->nextPosition(pos)};
            case QAccessible::WordBoundary: return memo()->wordAt(pos);
            case QAccessible::LineBoundary: {
                const lettrix::DisplayLine l = memo()->line(memo()->lineOf(pos));
                return {l.begin, l.next};
            }
            case QAccessible::SentenceBoundary:
            case QAccessible::ParagraphBoundary: {
                // The hard line, its line break included.
                std::size_t begin = pos;
                while (begin > 0 && !IsBreak(t[begin - 1])) --begin;
                // Searching from pos itself also catches a position on the break, which belongs to
                // the line it ends. In "ab" CR LF "cd", position 1 gives begin 0 and a break at 2,
                // so the unit is bytes 0 up to 4.
                const std::size_t brk = t.find_first_of("\r\n", pos);
                return {begin, brk == lettrix::TextView::npos ? t.size() : memo()->nextPosition(brk)};
            }
            case QAccessible::NoBoundary: break;
        }
        return {0, t.size()};
    }
};

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
    // Qt passes the class name with its namespace, and the cast below relies on this match.
    // Returning null leaves other classes to other factories or to Qt's own.
    if (className == QLatin1String("platform::ReadOnlyMemo") && object != nullptr && object->isWidgetType())
        return new ReadOnlyMemoAccessible(static_cast<ReadOnlyMemo*>(object));
    return nullptr;
}

}  // namespace

// ---- text

ReadOnlyMemo::ReadOnlyMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&AccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // A bar that came and went would change the viewport width and with it the wrapping; always
    // shown, it leaves the column count independent of the text's length. Lines are wrapped to the
    // width, so nothing scrolls sideways.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    measureFont();
    rewrap();
}

void ReadOnlyMemo::setText(lettrix::TextView text) {
    lettrix::Text copy;
    copy.reserve(text.size());
    for (std::size_t from = 0; from < text.size();) {
        std::size_t nul = text.find('\0', from);
        if (nul == lettrix::TextView::npos) nul = text.size();
        copy.append(text.substr(from, nul - from));
        from = nul + 1;
    }
    setText(std::move(copy));
}

void ReadOnlyMemo::setText(lettrix::Text&& text) {
    if (text.find('\0') != lettrix::Text::npos) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    {
        // Moving an empty (short) string into stored_ would keep its buffer;
        // the old text is let go here, before the new index is built.
        const lettrix::Text old = std::exchange(stored_, std::move(text));
    }
    textReplaced();
}

void ReadOnlyMemo::setLines(const std::vector<lettrix::Text>& lines) {
    lettrix::Text all;
    for (const auto& line : lines) {
        all += line;
        all += "\r\n";
    }
    setText(std::move(all));
}

void ReadOnlyMemo::clear() { setText(lettrix::Text()); }

// Rebuilds what is derived from stored_ after it was replaced: the index of CR LF pairs, the caret
// state and the line starts. Each of these holds positions in the old text and would point at
// wrong or missing bytes if it were kept.
void ReadOnlyMemo::textReplaced() {
    std::vector<std::size_t> crlf;
    for (const char *p = stored_.data(), *end = p + stored_.size();
         (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) != nullptr; ++p) {
        // Only a CR directly followed by LF is recorded; a lone CR or LF is one byte and one
        // character already and needs no correction. "a" CR LF "b" CR "c" gives the single entry
        // 1.
        if (p + 1 < end && p[1] == '\n') crlf.push_back(static_cast<std::size_t>(p - stored_.data()));
    }
    crlf_.swap(crlf);
    anchor_ = caret_ = 0;
    caretAtLineEnd_ = false;
    goalColumn_ = -1;
    dragging_ = false;
    // An empty index also has two effects in rewrap: the shortcut for an unchanged column count is
    // not taken, and line() answers zeros instead of applying old starts to the new text.
    starts_.clear();
    starts_.shrink_to_fit();  // the old index goes before the new one is built
    rewrap();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, QVariant());
        QAccessible::updateAccessibility(&changed);
        QAccessibleTextCursorEvent cursor(this, 0);
        QAccessible::updateAccessibility(&cursor);
    }
}

// ---- layout

void ReadOnlyMemo::measureFont() {
    // The width of "0" is taken for every character, so columns and pixels convert by plain
    // multiplication and a font of fixed pitch is assumed. The lower limits of 1 keep the later
    // divisions by advance_ and lineHeight_ from dividing by zero.
    const QFontMetricsF metrics(font());
    advance_ = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('0')), 1);
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = metrics.ascent();
}

void ReadOnlyMemo::rewrap() {
    // With a viewport 411 pixels wide and an advance of 8, 403 pixels remain between the margins
    // and 50 whole columns fit. A viewport too narrow for one character still gets one column.
    const qreal width = viewport()->width() - 2 * kMargin;
    const auto columns = static_cast<std::size_t>(std::max<qreal>(1, std::floor(width / advance_)));
    // With the same columns the line starts still hold and only the height can have changed.
    // Whoever makes them stale must defeat this test, as textReplaced does by emptying starts_ and
    // changeEvent by zeroing columns_.
    if (columns == columns_ && !starts_.empty()) {
        updateScrollBar();
        return;
    }
    // The line at the top stays at the top.
    const std::size_t top = line(static_cast<std::size_t>(firstVisibleLine())).begin;
    // top is a byte position, so it outlives the new wrapping, while a line number would not;
    // lineOf(top) then finds the line that now holds it.
    columns_ = columns;
    starts_ = lettrix::DisplayLineStarts(stored_, columns_);
    // The range comes before the value, because the scroll bar cuts a value to the range it has at
    // that moment.
    updateScrollBar();
    verticalScrollBar()->setValue(static_cast<int>(lineOf(top)));
    viewport()->update();
}

// The bar counts display lines, not pixels, and its value is the index of the top line. 100 lines
// with 20 visible give a range of 0 to 80, so the last page ends with the last line.
void ReadOnlyMemo::updateScrollBar() {
    const int visible = visibleLineCount();
    const std::size_t lines = starts_.size();
    const int maximum =
        lines > static_cast<std::size_t>(visible)
            ? static_cast<int>(std::min<std::size_t>(lines - static_cast<std::size_t>(visible), INT_MAX))
            : 0;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, maximum);
    bar->setPageStep(visible);
    bar->setSingleStep(1);
}

lettrix::DisplayLine ReadOnlyMemo::line(std::size_t index) const {
    if (starts_.empty()) return {0, 0, 0};
    index = std::min(index, starts_.size() - 1);
    return lettrix::NextDisplayLine(stored_, starts_[index], columns_);
}

std::size_t ReadOnlyMemo::lineOf(std::size_t pos, bool atLineEnd) const {
    if (starts_.empty()) return 0;
    auto k = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
    if (atLineEnd && k > 0 && starts_[k] == pos) {
        const lettrix::DisplayLine before = line(k - 1);
        if (wrapsAfter(before) && before.end == pos) --k;
    }
    return k;
}

int ReadOnlyMemo::firstVisibleLine() const { return verticalScrollBar()->value(); }

int ReadOnlyMemo::visibleLineCount() const { return std::max(1, (viewport()->height() - kMargin) / lineHeight_); }

void ReadOnlyMemo::ensureVisible(std::size_t pos, bool atLineEnd) {
    const auto k = static_cast<std::ptrdiff_t>(lineOf(pos, atLineEnd));
    const std::ptrdiff_t first = firstVisibleLine();
    const std::ptrdiff_t visible = visibleLineCount();
    QScrollBar* bar = verticalScrollBar();
    if (k < first)
        bar->setValue(static_cast<int>(k));
    else if (k >= first + visible)
        bar->setValue(static_cast<int>(k - visible + 1));
}

std::pair<std::size_t, bool> ReadOnlyMemo::positionInLine(std::size_t index, std::size_t column) const {
    const lettrix::DisplayLine l = line(index);
    // A column at or past the length lands on the line's end. On a wrapped line that is also the
    // next line's start, so the flag returned with it tells which of the two is meant.
    if (column < l.end - l.begin) return {l.begin + column, false};
    return {l.end, wrapsAfter(l)};
}

std::size_t ReadOnlyMemo::positionAt(QPoint point) const {
    // This is floor rather than integer division: a point 1 pixel above the first row must give
    // row -1, where -1 / 20 would give 0. The clamp then keeps the index on an existing line.
    const long row = static_cast<long>(std::floor(static_cast<qreal>(point.y() - kMargin) / lineHeight_));
    const long index = std::clamp<long>(firstVisibleLine() + row, 0, static_cast<long>(starts_.size()) - 1);
    const qreal column = std::max<qreal>(0, std::round((point.x() - kMargin) / advance_));
    return positionInLine(static_cast<std::size_t>(index), static_cast<std::size_t>(column)).first;
}

QRectF ReadOnlyMemo::characterRect(std::size_t pos) const {
    pos = clampPosition(pos);
    const std::size_t k = lineOf(pos);
    const lettrix::DisplayLine l = line(k);
    const qreal x = kMargin + static_cast<qreal>(pos - l.begin) * advance_;
    const qreal y = kMargin + (static_cast<qreal>(k) - firstVisibleLine()) * lineHeight_;
    return QRectF(x, y, advance_, lineHeight_);
}

std::pair<std::size_t, std::size_t> ReadOnlyMemo::wordAt(std::size_t pos) const {
    pos = clampPosition(pos);
    const std::size_t n = stored_.size();
    if (pos == n) {
        if (pos == 0) return {0, 0};
        pos = previousPosition(pos);
    }
    if (IsBreak(stored_[pos])) return {pos, nextPosition(pos)};
    const int kind = CharacterClass(stored_[pos]);
    std::size_t begin = pos;
    std::size_t end = pos + 1;
    while (begin > 0 && CharacterClass(stored_[begin - 1]) == kind) --begin;
    while (end < n && CharacterClass(stored_[end]) == kind) ++end;
    return {begin, end};
}

// ---- offsets

std::size_t ReadOnlyMemo::offsetOfPosition(std::size_t pos) const {
    pos = std::min(pos, stored_.size());
    // Each CR LF that starts before pos takes one off. In "ab" CR LF "cd" the pair is at 2, so
    // position 4, the "c", is offset 3, while position 2, the break, stays 2.
    return pos - static_cast<std::size_t>(std::lower_bound(crlf_.begin(), crlf_.end(), pos) - crlf_.begin());
}

std::size_t ReadOnlyMemo::positionOfOffset(std::size_t offset) const {
    offset = std::min(offset, characterCount());
    // The k-th CR LF (from 0) is display character crlf_[k] - k; count those
    // before `offset`.
    std::size_t lo = 0;
    std::size_t hi = crlf_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // Pairs lie at least two bytes apart, so crlf_[k] - k rises with k and can be searched by
        // halves. With a single pair at 2, offset 3 lies past it, one pair is counted, and the
        // result is position 4; offset 2 stays position 2.
        if (crlf_[mid] - mid < offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    return offset + lo;
}

QString ReadOnlyMemo::displayText(std::size_t begin, std::size_t end) const {
    end = std::min(end, stored_.size());
    begin = std::min(begin, end);
    QString out(static_cast<qsizetype>(end - begin), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = begin; i < end; ++i) {
        const char c = stored_[i];
        if (c == '\r') {
            *d++ = u'\n';
            if (i + 1 < end && stored_[i + 1] == '\n') ++i;
        } else {
            *d++ = QChar(static_cast<char16_t>(lettrix::Cp1252ToUnicode(lettrix::Byte(c))));
        }
    }
    out.truncate(d - out.constData());
    return out;
}

std::size_t ReadOnlyMemo::nextPosition(std::size_t pos) const {
    if (pos >= stored_.size()) return stored_.size();
    if (stored_[pos] == '\r' && pos + 1 < stored_.size() && stored_[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

std::size_t ReadOnlyMemo::previousPosition(std::size_t pos) const {
    pos = std::min(pos, stored_.size());
    if (pos == 0) return 0;
    if (pos >= 2 && stored_[pos - 1] == '\n' && stored_[pos - 2] == '\r') return pos - 2;
    return pos - 1;
}

std::size_t ReadOnlyMemo::clampPosition(std::size_t pos) const {
    pos = std::min(pos, stored_.size());
    // A position between CR and LF is moved back to the CR, since the pair counts as one character
    // and the caret must not stand inside it.
    if (pos > 0 && pos < stored_.size() && stored_[pos - 1] == '\r' && stored_[pos] == '\n') --pos;
    return pos;
}

// ---- caret and selection

void ReadOnlyMemo::place(std::size_t anchor, std::size_t caret, bool atLineEnd) {
    anchor = clampPosition(anchor);
    caret = clampPosition(caret);
    // With nothing selected the pair is {0, 0} wherever the caret is, so a mere caret move does
    // not count as a change of selection.
    auto selected = [this] {
        return hasSelection() ? std::pair(selectionStart(), selectionEnd()) : std::pair<std::size_t, std::size_t>();
    };
    const bool moved = caret != caret_;
    const auto before = selected();
    anchor_ = anchor;
    caret_ = caret;
    caretAtLineEnd_ = atLineEnd;
    viewport()->update();
    if (!QAccessible::isActive()) return;
    if (selected() != before) {
        QAccessibleTextSelectionEvent selection(this, static_cast<int>(offsetOfPosition(selectionStart())),
                                                static_cast<int>(offsetOfPosition(selectionEnd())));
        selection.setCursorPosition(static_cast<int>(offsetOfPosition(caret_)));
        QAccessible::updateAccessibility(&selection);
    }
    if (moved) {
        QAccessibleTextCursorEvent cursor(this, static_cast<int>(offsetOfPosition(caret_)));
        QAccessible::updateAccessibility(&cursor);
    }
}

void ReadOnlyMemo::setSelection(std::size_t anchor, std::size_t caret) {
    goalColumn_ = -1;
    place(anchor, caret, false);
    ensureVisible(caret_);
}

void ReadOnlyMemo::selectAll() {
    goalColumn_ = -1;
    // Unlike setSelection, this does not call ensureVisible: the caret goes to the end while the
    // view stays where it is.
    place(0, stored_.size(), false);
}

QString ReadOnlyMemo::selectedText() const { return displayText(selectionStart(), selectionEnd()); }

void ReadOnlyMemo::copy() const {
    if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

QMenu* ReadOnlyMemo::createContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* copyAction = menu->addAction(QStringLiteral("&Kopieren"), this, &ReadOnlyMemo::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    copyAction->setEnabled(hasSelection());
    menu->addSeparator();
    QAction* all = menu->addAction(QStringLiteral("Alles &ausw\u00E4hlen"), this, &ReadOnlyMemo::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setShortcutContext(Qt::WidgetShortcut);
    all->setEnabled(!stored_.empty());
    return menu;
}

void ReadOnlyMemo::moveCaret(Motion motion, bool select) {
    std::size_t pos = caret_;
    bool atLineEnd = false;
    std::ptrdiff_t goal = -1;
    // At a wrap the caret's position alone would name the later line, so the flag is needed for
    // line and page motions to start from the line where the caret is drawn.
    const std::size_t k = lineOf(caret_, caretAtLineEnd_);
    switch (motion) {
        case Motion::Left: pos = !select && hasSelection() ? selectionStart() : previousPosition(caret_); break;
        case Motion::Right: pos = !select && hasSelection() ? selectionEnd() : nextPosition(caret_); break;
        case Motion::Up:
        case Motion::Down:
        case Motion::PageUp:
        case Motion::PageDown: {
            const std::ptrdiff_t page = visibleLineCount();
            const std::ptrdiff_t step = motion == Motion::Up       ? -1
                                        : motion == Motion::Down   ? 1
                                        : motion == Motion::PageUp ? -page
                                                                   : page;
            // The column of the first vertical move is kept through the following ones. From
            // column 30 through a line of 5 characters, the caret goes to column 5 and then, on a
            // longer line, back to 30.
            goal = goalColumn_ >= 0 ? goalColumn_ : static_cast<std::ptrdiff_t>(caret_ - line(k).begin);
            const auto last = static_cast<std::ptrdiff_t>(starts_.size()) - 1;
            const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(k) + step;
            // Past the first or last line the caret goes to the very start or end of the text; the
            // goal is still kept, so the opposite key returns to the old column.
            if (target < 0) {
                pos = 0;
            } else if (target > last) {
                pos = stored_.size();
            } else {
                std::tie(pos, atLineEnd) =
                    positionInLine(static_cast<std::size_t>(target), static_cast<std::size_t>(goal));
            }
            // The view moves by as many lines as the caret, which so keeps its row on the screen,
            // unless the bar reaches an end of its range.
            if (motion == Motion::PageUp || motion == Motion::PageDown)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(step));
            break;
        }
        case Motion::LineStart: pos = line(k).begin; break;
        case Motion::LineEnd: {
            const lettrix::DisplayLine l = line(k);
            pos = l.end;
            atLineEnd = wrapsAfter(l);
            break;
        }
        case Motion::Start: pos = 0; break;
        case Motion::End: pos = stored_.size(); break;
    }
    place(select ? anchor_ : pos, pos, atLineEnd);
    goalColumn_ = goal;
    ensureVisible(caret_, caretAtLineEnd_);
}

// ---- events

void ReadOnlyMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    struct Key {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Motion motion;
    };
    static const Key keys[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Motion::Left},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Motion::Right},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Motion::Up},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Motion::Down},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Motion::PageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Motion::PageDown},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Motion::LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Motion::LineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Motion::Start},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Motion::End},
    };
    for (const Key& key : keys) {
        if (event->matches(key.move) || event->matches(key.select)) {
            moveCaret(key.motion, event->matches(key.select));
            return;
        }
    }
    // Read-only: typing changes nothing, and keys such as Enter go on to
    // the window.
    event->ignore();
}

void ReadOnlyMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::size_t pos = positionAt(event->position().toPoint());
    goalColumn_ = -1;
    place((event->modifiers() & Qt::ShiftModifier) ? anchor_ : pos, pos, false);
    dragging_ = true;
}

void ReadOnlyMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    QPoint p = event->position().toPoint();
    // Dragging past the top or bottom scrolls a line at a time.
    QScrollBar* bar = verticalScrollBar();
    if (p.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (p.y() >= viewport()->height())
        bar->setValue(bar->value() + 1);
    p.setY(std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1)));
    place(anchor_, positionAt(p), false);
}

void ReadOnlyMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void ReadOnlyMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto [begin, end] = wordAt(positionAt(event->position().toPoint()));
    goalColumn_ = -1;
    // dragging_ is not set here, so mouse moves before the button is released do not disturb the
    // word selected.
    place(begin, end, false);
}

void ReadOnlyMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu(this);
    // popup returns at once, so the menu cannot be deleted here; it goes when it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ReadOnlyMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ReadOnlyMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The bar's value counts lines, so the differences passed in are not pixels to shift by; the whole
// viewport is painted again.
void ReadOnlyMemo::scrollContentsBy(int, int) { viewport()->update(); }

void ReadOnlyMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    rewrap();
}

void ReadOnlyMemo::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        columns_ = 0;  // wrap again even where the column count stays
        rewrap();
    }
}

void ReadOnlyMemo::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor textColour = palette().color(isEnabled() ? group : QPalette::Disabled, QPalette::Text);
    const QBrush highlight = palette().brush(group, QPalette::Highlight);
    const QColor highlightedText = palette().color(group, QPalette::HighlightedText);
    const std::size_t selBegin = selectionStart();
    const std::size_t selEnd = selectionEnd();
    const std::size_t first = static_cast<std::size_t>(firstVisibleLine());
    // The division drops a partly visible line; the extra rows cover it, and the viewport clips
    // what is too much. A height of 110 with lines of 20 gives 7 rows.
    const std::size_t rows = static_cast<std::size_t>(viewport()->height() / lineHeight_) + 2;
    const std::size_t caretLine = lineOf(caret_, caretAtLineEnd_);
    for (std::size_t r = 0; r < rows && first + r < starts_.size(); ++r) {
        const lettrix::DisplayLine l = lettrix::NextDisplayLine(stored_, starts_[first + r], columns_);
        const qreal top = kMargin + static_cast<qreal>(r) * lineHeight_;
        const QString shown = ShownLine(lettrix::TextView(stored_).substr(l.begin, l.end - l.begin));
        const QPointF baseline(kMargin, top + ascent_);
        painter.setPen(textColour);
        painter.drawText(baseline, shown);
        // The selection: its characters on this line, and one cell for a
        // selected line break.
        const std::size_t a = std::max(selBegin, l.begin);
        const std::size_t b = std::min(selEnd, l.end);
        const bool breakSelected = selBegin <= l.end && selEnd > l.end && l.next > l.end;
        if ((a < b) || breakSelected) {
            // For a line with begin 0, end 2 and next 4, a selection from 1 to 4 covers character
            // 1 and the break: from is 1 and to is 3, two cells. A selection from 2 to 4 covers
            // the break alone, one cell.
            const std::size_t from = std::min(a, l.end) - l.begin;
            const std::size_t to = (a < b ? b : l.end) - l.begin + (breakSelected ? 1 : 0);
            const QRectF cells(kMargin + static_cast<qreal>(from) * advance_, top,
                               static_cast<qreal>(to - from) * advance_, lineHeight_);
            painter.fillRect(cells, highlight);
            // The line is drawn a second time in the highlight colour, clipped to the selected
            // cells, so the characters stay exactly where the first drawing put them.
            painter.save();
            painter.setClipRect(cells);
            painter.setPen(highlightedText);
            painter.drawText(baseline, shown);
            painter.restore();
        }
        // caretLine was found with caretAtLineEnd_, so at a wrap the caret is drawn on one of the
        // two lines only. Coming after the selection, it is not painted over on its line.
        if (hasFocus() && first + r == caretLine) {
            const qreal x = kMargin + static_cast<qreal>(caret_ - l.begin) * advance_;
            painter.fillRect(QRectF(x, top, 1, lineHeight_), textColour);
        }
    }
}

}  // namespace platform

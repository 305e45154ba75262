// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Memo.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "core/cp1252.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/PaneBlocks.h"

namespace platform {

namespace {

// Characters of the longest word that wraps at word boundaries: about the
// width of the narrower output panes in their 16-pixel monospace font.
constexpr std::size_t kLongestWord = 28;

// The pane shows CR LF, a lone CR and a lone LF each as one line break.
QString DisplayText(lettrix::TextView text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    const QString all = ToQString(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < all.size() && all[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Whether a text holds a run of more than kLongestWord characters without a
// space or line break.
template <typename Chars>
bool HasLongWord(const Chars& text) {
    std::size_t run = 0;
    for (auto c : text) {
        run = (c == ' ' || c == '\r' || c == '\n') ? 0 : run + 1;
        if (run > kLongestWord) return true;
    }
    return false;
}

// Appends the characters of a block as Windows-1252, its line separators as
// CR LF.
void AppendBlockText(lettrix::Text& out, QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        if (c == 0x2028 || c == 0x2029 || c == u'\n')
            out += "\r\n";
        else
            out.push_back(lettrix::UnicodeToCp1252(c));
    }
}

}  // namespace

QRectF LineStepLayout::blockBoundingRect(const QTextBlock& block) const {
    const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    if (step_ <= 0 || layout == nullptr || layout->lineCount() < 2) return rect;
    if (layout->lineAt(1).y() - layout->lineAt(0).y() == step_) return rect;
    for (int i = 1; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        line.setPosition(QPointF(line.x(), layout->lineAt(0).y() + step_ * i));
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    InstallMemoAccessible();
    auto* doc = new QTextDocument(this);
    layout_ = new LineStepLayout(doc);
    doc->setDocumentLayout(layout_);
    // Connected before the pane's own connections, so that whoever learns
    // of a change from the pane finds the cuts mended.
    connect(doc, &QTextDocument::contentsChange, this, [this](int from, int, int added) { noteChange(from, added); });
    connect(doc, &QTextDocument::contentsChanged, this, &Memo::mendCuts);
    setDocument(doc);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab and Shift+Tab move the focus on, as everywhere else in the
    // windows; Ctrl+Tab types a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!writing_) edited_ = true;
    });
}

lettrix::Text Memo::text() const {
    if (!edited_) return stored_;
    const QTextDocument* doc = document();
    lettrix::Text out;
    out.reserve(static_cast<std::size_t>(doc->characterCount()) + 64);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin() && !(continuations_ && IsContinuation(block))) out += "\r\n";
        AppendBlockText(out, block.text());
    }
    return out;
}

namespace {

// The width of the text area without a right margin, from the pane's own
// geometry so that it is right before the pane was first shown.
int TextAreaWidth(const QPlainTextEdit& pane, int leftMargin) {
    int width = pane.contentsRect().width() - leftMargin;
    if (pane.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= pane.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pane.verticalScrollBar());
    return width;
}

// The advance of one character of a fixed-pitch font, letter spacing included.
qreal Advance(const QFont& font) { return QFontMetricsF(font).horizontalAdvance(QString(64, u'M')) / 64; }

}  // namespace

std::size_t Memo::columns() const {
    const QMargins margins = viewportMargins();
    const qreal available = TextAreaWidth(*this, margins.left()) - margins.right() - 2 * document()->documentMargin();
    const qreal advance = Advance(document()->defaultFont());
    if (available <= 0 || advance <= 0) return 1;
    return std::max<std::size_t>(1, static_cast<std::size_t>(available / advance));
}

void Memo::setLeftMargin(int pixels) {
    leftMargin_ = pixels;
    applyMargins();
}

void Memo::setDisplayColumns(int columns) {
    displayColumns_ = std::max(columns, 0);
    applyMargins();
}

void Memo::applyMargins() {
    int right = 0;
    if (displayColumns_ > 0) {
        const qreal wanted =
            std::ceil(displayColumns_ * Advance(document()->defaultFont())) + 2 * document()->documentMargin();
        right = std::max(0, TextAreaWidth(*this, leftMargin_) - static_cast<int>(wanted));
    }
    setViewportMargins(leftMargin_, 0, right, 0);
}

void Memo::setLineStep(int pixels) {
    layout_->setLineStep(std::max(pixels, 0));
    document()->markContentsDirty(0, document()->characterCount());
}

void Memo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) applyMargins();
}

void Memo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (displayColumns_ > 0) applyMargins();
}

void Memo::setText(lettrix::TextView text) {
    stored_.clear();
    stored_.reserve(text.size());
    for (char c : text)
        if (c != '\0') stored_.push_back(c);
    // Qt's layout of very long paragraphs is slow and erratic when it may
    // fall back from word boundaries to breaking anywhere. A text whose
    // words all fit a line wraps at word boundaries only; a text with a
    // longer run (a cleaned text, a listing of digits) wraps anywhere, which
    // is where such a run breaks in either mode.
    setWordWrapMode(HasLongWord(stored_) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    writing_ = true;
    if (stored_.size() > kLongPaneText) {
        showBlocks(ToQString(stored_));
    } else {
        continuations_ = false;
        setPlainText(DisplayText(stored_));
    }
    writing_ = false;
    edited_ = false;
}

void Memo::showBlocks(const QString& text) {
    const PaneWrap wrap = wordWrapMode() == QTextOption::WrapAnywhere ? PaneWrap::Anywhere : PaneWrap::WordBoundary;
    const PaneBlocks split = SplitForPane(text, columns(), wrap);
    QString joined;
    joined.reserve(text.size() + static_cast<qsizetype>(split.blocks.size()));
    for (std::size_t i = 0; i < split.blocks.size(); ++i) {
        if (i > 0) joined += u'\n';
        joined += split.blocks[i];
    }
    setPlainText(joined);
    continuations_ = std::find(split.continuation.begin(), split.continuation.end(), true) != split.continuation.end();
    if (!continuations_) return;
    // Marking the continuation blocks is part of writing the text, not an
    // edit the user could undo.
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    QTextBlock block = doc->begin();
    for (std::size_t i = 0; i < split.continuation.size() && block.isValid(); ++i, block = block.next()) {
        if (!split.continuation[i]) continue;
        // Both sides of the cut.
        cursor.setPosition(block.position() - 1);
        cursor.setBlockFormat(ContinuedFormat(block.previous().blockFormat(), true));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(ContinuationFormat(block.blockFormat(), true));
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
}

void Memo::noteChange(int from, int added) {
    if (mending_) return;
    const int to = from + added;
    changeTo_ = changeFrom_ < 0 ? to : std::max(changeTo_, to);
    changeFrom_ = changeFrom_ < 0 ? from : std::min(changeFrom_, from);
}

void Memo::mendCuts() {
    if (mending_ || changeFrom_ < 0) return;
    const int from = changeFrom_;
    const int to = changeTo_;
    changeFrom_ = changeTo_ = -1;
    if (!continuations_) return;
    QTextDocument* doc = document();
    const int last = doc->characterCount() - 1;
    QTextBlock block = doc->findBlock(std::clamp(from, 0, last));
    const QTextBlock end = doc->findBlock(std::clamp(to, 0, last));
    if (!block.isValid()) return;
    mending_ = true;
    QTextCursor cursor(doc);
    bool joined = false;
    auto mark = [&](const QTextBlock& b, const QTextBlockFormat& format) {
        if (format == b.blockFormat()) return;
        // Part of the edit that needed it: one undo takes back both.
        if (!joined) cursor.joinPreviousEditBlock();
        joined = true;
        cursor.setPosition(b.position());
        cursor.setBlockFormat(format);
    };
    // The separator before the first block was not changed (the change
    // starts inside the block or at its start); the block before it keeps
    // its mark.
    const QTextBlock before = block.previous();
    mark(block, ContinuationFormat(block.blockFormat(), before.isValid() && IsContinued(before)));
    for (;; block = block.next()) {
        // Within the change the block after a cut was made with the mark
        // that says what the cut is; after the change it was not touched.
        const QTextBlock next = block.next();
        mark(block, ContinuedFormat(block.blockFormat(), next.isValid() && IsContinuation(next)));
        if (block == end || !next.isValid()) break;
    }
    if (joined) cursor.endEditBlock();
    mending_ = false;
}

void Memo::setLines(const std::vector<lettrix::Text>& lines) {
    lettrix::Text all;
    for (const auto& line : lines) all += line + "\r\n";
    setText(all);
}

void Memo::clear() { setText({}); }

namespace {

// Plain text proper: a list of files also answers hasText(), with their
// addresses, which are not what a user means to type.
bool HasPlainText(const QMimeData& data) { return data.hasFormat(QStringLiteral("text/plain")); }

}  // namespace

bool Memo::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && (HasPlainText(*source) || source->hasHtml());
}

void Memo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || isReadOnly()) return;
    QString text;
    if (HasPlainText(*source))
        text = source->text();
    else if (source->hasHtml())
        text = QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    if (text.isEmpty()) return;
    if (static_cast<std::size_t>(text.size()) > kLongPaneText) {
        insertLongText(text);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertLines(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void Memo::insertLines(QTextCursor& cursor, const QString& text) {
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar c = end ? QChar() : text[i];
        if (!end && c != u'\r' && c != u'\n' && c != QChar(0x2029)) continue;
        if (i > from) cursor.insertText(text.mid(from, i - from));
        if (end) break;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        // A new block takes the format of the one it is cut from; a line
        // break never continues the line before it.
        cursor.insertBlock(ContinuationFormat(cursor.blockFormat(), false));
        from = i + 1;
    }
}

void Memo::replaceRange(int from, int to, const QString& text) {
    if (isReadOnly()) return;
    const int last = document()->characterCount() - 1;
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(from, 0, last));
    cursor.setPosition(std::clamp(to, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    if (static_cast<std::size_t>(text.size()) > kLongPaneText) {
        insertLongText(text);
        return;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertLines(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void Memo::showPosition(int position) {
    // Scrolling follows the caret: it is moved there for the scroll and
    // put back without scrolling again.
    const QTextCursor kept = textCursor();
    QTextCursor at(document());
    at.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(at);
    ensureCursorVisible();
    const int vertical = verticalScrollBar()->value();
    setTextCursor(kept);
    verticalScrollBar()->setValue(vertical);
}

void Memo::insertLongText(const QString& text) {
    BusyCursor busy;
    if (HasLongWord(QStringView(text))) setWordWrapMode(QTextOption::WrapAnywhere);
    const PaneWrap wrap = wordWrapMode() == QTextOption::WrapAnywhere ? PaneWrap::Anywhere : PaneWrap::WordBoundary;
    const PaneBlocks split = SplitForPane(text, columns(), wrap);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (std::size_t i = 0; i < split.blocks.size(); ++i) {
        if (i > 0) cursor.insertBlock(ContinuationFormat(cursor.blockFormat(), split.continuation[i]));
        cursor.insertText(split.blocks[i]);
        if (split.continuation[i]) continuations_ = true;
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData* Memo::createMimeDataFromSelection() const {
    if (!continuations_) return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QString out;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // The separator before this block lies inside the selection.
        if (block.position() > start && !IsContinuation(block)) out += u'\n';
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        if (to > from) out += block.text().mid(from, to - from);
    }
    out.replace(QChar(0x2028), u'\n').replace(QChar::Nbsp, u' ');
    auto* data = new QMimeData;
    data->setText(out);
    return data;
}

void Memo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    // Where the text is held in continuation blocks, the keys that make or
    // remove line breaks treat a continuation as the nothing it stands for.
    if (continuations_ && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const int key = event->key();
        if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            cursor.insertBlock(ContinuationFormat(cursor.blockFormat(), false));
            cursor.endEditBlock();
            setTextCursor(cursor);
            ensureCursorVisible();
            event->accept();
            return;
        }
        const bool joinBack = plain && key == Qt::Key_Backspace && !cursor.hasSelection() && cursor.atBlockStart() &&
                              IsContinuation(cursor.block());
        const bool joinForward = plain && key == Qt::Key_Delete && !cursor.hasSelection() && cursor.atBlockEnd() &&
                                 cursor.block().next().isValid() && IsContinuation(cursor.block().next());
        if (joinBack || joinForward) {
            cursor.beginEditBlock();
            const QTextBlockFormat kept = joinBack ? cursor.block().previous().blockFormat() : cursor.blockFormat();
            if (joinBack) {
                cursor.deletePreviousChar();
                cursor.setBlockFormat(kept);
                cursor.deletePreviousChar();
            } else {
                cursor.deleteChar();
                cursor.setBlockFormat(kept);
                cursor.deleteChar();
            }
            cursor.endEditBlock();
            setTextCursor(cursor);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace platform

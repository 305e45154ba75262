// SPDX-License-Identifier: GPL-3.0-or-later
// The editable multi-line text pane holding a Windows-1252 text.
#pragma once

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <vector>

#include "core/text.h"

namespace platform {

// The pane's layout, with lines a fixed number of pixels apart where one is
// set (the font's own line height otherwise).
class LineStepLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    void setLineStep(int pixels) { step_ = pixels; }
    QRectF blockBoundingRect(const QTextBlock& block) const override;

private:
    int step_ = 0;
};

// Multi-line text pane. Reading gives the text with lines joined by CR LF,
// exactly as last written (a lone CR or LF included) until the user edits it.
// A pane cannot hold the character with code 0: writing drops it.
// A long text is held in blocks of bounded size (see PaneBlocks.h), so that
// writing, pasting and showing it cost no more than its length.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent);
    lettrix::Text text() const;
    void setText(lettrix::TextView text);
    // Start lines: each stored followed by CR LF, the last one included.
    void setLines(const std::vector<lettrix::Text>& lines);
    void clear();
    // Room at the left edge for row numbers drawn over the pane.
    void setLeftMargin(int pixels);
    // Lines this many pixels apart, so that they keep step with row numbers
    // beside them; 0: the font's own line height.
    void setLineStep(int pixels);
    // Display lines of exactly this many characters (the pane narrows its
    // text area to them); 0: as many as the pane's width holds. Display
    // only: the text does not change.
    void setDisplayColumns(int columns);

    // Pasted and dropped data: its text is inserted if it has one; anything
    // else (no data at all, an empty clipboard, an image, files) inserts
    // nothing. Every paste, drop and middle click comes through here.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    // Characters of a display line at the pane's current width.
    std::size_t columns() const;

    // Whether the user has changed the text since it was last written.
    bool edited() const { return edited_; }
    // Replaces the document positions [from, to) with `text` as typed there
    // (a long text in blocks, as a paste); line breaks are CR LF, CR, LF or
    // U+2029. Screen readers edit the pane through this.
    void replaceRange(int from, int to, const QString& text);
    // Scrolls as little as needed to show a document position; the caret
    // stays where it is.
    void showPosition(int position);
    // Whether the document may hold continuation blocks.
    bool hasContinuations() const { return continuations_; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMargins();

    void insertLongText(const QString& text);
    // Inserts at the cursor; each line break starts a block of its own, never
    // a continuation.
    static void insertLines(QTextCursor& cursor, const QString& text);
    void showBlocks(const QString& text);
    // After every change of the document: the marks of the cuts at the
    // edges of the changed part agree with the untouched blocks beside it,
    // and those inside it with the block after each cut (PaneBlocks.h).
    void noteChange(int from, int added);
    void mendCuts();

    lettrix::Text stored_;
    bool edited_ = false;
    bool writing_ = false;
    // Whether the document may hold continuation blocks.
    bool continuations_ = false;
    // The part of the document the last change touched, [from, to]; -1: none.
    int changeFrom_ = -1;
    int changeTo_ = -1;
    bool mending_ = false;
    int leftMargin_ = 0;
    LineStepLayout* layout_ = nullptr;
    int displayColumns_ = 0;
};

// Makes screen readers see a Memo's text exactly, offsets included
// (MemoAccessible.cpp); every Memo installs it.
void InstallMemoAccessible();

}  // namespace platform

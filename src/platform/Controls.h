// SPDX-License-Identifier: GPL-3.0-or-later
// The thin layer that gives Qt widgets the behaviour the program expects of
// its controls: Windows-1252 texts in panes and edits, captions with "&"
// accelerators that also name the control for screen readers, bitmap buttons
// of standard kinds, a radio group, a status bar with panels.
#pragma once

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTextCursor>
#include <functional>
#include <vector>

#include "core/text.h"

namespace platform {

// A caption without its "&" accelerator marks ("&&" stands for one "&").
QString StripAccelerator(const QString& caption);

// A font by name; the system substitutes a metric-compatible font where the
// named one is missing. Sizes are in pixels or points as the form gives them.
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);
QFont PointFont(const QString& family, int points, bool bold = false, bool italic = false);
void SetTextColour(QWidget* widget, const QColor& colour);

// Places a control in its parent and names it (Qt object name = control name).
void Place(QWidget* widget, const char* name, int left, int top, int width, int height);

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

    lettrix::Text stored_;
    bool edited_ = false;
    bool writing_ = false;
    // Whether the document may hold continuation blocks.
    bool continuations_ = false;
    int leftMargin_ = 0;
    LineStepLayout* layout_ = nullptr;
    int displayColumns_ = 0;
};

// Makes screen readers see a Memo's text exactly, offsets included
// (MemoAccessible.cpp); every Memo installs it.
void InstallMemoAccessible();

// One-line edit field holding a Windows-1252 text.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent);
    lettrix::Text text() const;
    void setText(lettrix::TextView text);
};

// A label sizes itself to its caption; its caption is its accessible name.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent);
    void setCaption(const QString& caption);
    QString caption() const { return QLabel::text(); }
};

// A static text: fixed size, caption also its accessible name.
class StaticText : public QLabel {
    Q_OBJECT
public:
    explicit StaticText(QWidget* parent);
    void setCaption(const QString& caption);
};

// Push button whose click runs a handler through the error display.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent);
    void setCaption(const QString& caption);
    QString caption() const { return QPushButton::text(); }
    void onClick(std::function<void()> handler);

protected:
    // Enter presses the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

// When `lost` (a control that had the focus) is now disabled or hidden, the
// focus moves on to the next control after it in tab order that can take it.
void MoveFocusOnFrom(QWidget* lost);

// Bitmap button of a standard kind, with the kind's glyph. Kind Yes makes it
// a default button of its window; kind Close closes its window and runs no
// handler; Retry and Close carry their German captions unless given one.
class BitBtn : public Button {
    Q_OBJECT
public:
    enum class Kind { All, Yes, Abort, Retry, Close };
    BitBtn(QWidget* parent, Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent);
    void setCaption(const QString& caption);
};

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent);
    void setCaption(const QString& caption);
};

// Radio group with one column of items; itemIndex() is the selected item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent);
    void setCaption(const QString& caption);
    void setItems(const QStringList& items);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    int count() const { return static_cast<int>(items_.size()); }

private:
    QButtonGroup group_;
    std::vector<QRadioButton*> items_;
};

// Status bar with panels of fixed widths.
class StatusBar : public QFrame {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    void setPanels(const std::vector<int>& widths);
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;

private:
    std::vector<QLabel*> panels_;
};

// The application object: errors that escape an event handler anywhere are
// caught where events are dispatched and shown by the error display.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform

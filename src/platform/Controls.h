// SPDX-License-Identifier: GPL-3.0-or-later
// The thin layer that gives Qt widgets the behaviour the program expects of
// its controls: Windows-1252 texts in edits, captions with "&" accelerators
// that also name the control for screen readers, bitmap buttons of standard
// kinds, a radio group, a status bar with panels. The fonts are in Fonts.h,
// the editable text pane in Memo.h.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/text.h"

namespace platform {

// A caption without its "&" accelerator marks ("&&" stands for one "&").
QString StripAccelerator(const QString& caption);

// Places a control in its parent and names it (Qt object name = control name).
void Place(QWidget* widget, const char* name, int left, int top, int width, int height);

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

}  // namespace platform

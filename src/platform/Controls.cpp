// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>

#include "platform/Dialogs.h"
#include "platform/Encoding.h"

namespace platform {

QString StripAccelerator(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

void Place(QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
}

// ---- Edit

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    // A disabled edit is a display: its text stays as dark as an enabled
    // one's on a light ground, not greyed out.
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
    setPalette(p);
}

lettrix::Text Edit::text() const { return FromQString(QLineEdit::text()); }

void Edit::setText(lettrix::TextView text) { QLineEdit::setText(ToQString(text)); }

// ---- Labels

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    adjustSize();
}

StaticText::StaticText(QWidget* parent) : QLabel(parent) {}

void StaticText::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
}

// ---- Buttons

Button::Button(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

void Button::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(StripAccelerator(caption));
}

void Button::onClick(std::function<void()> handler) {
    // Every action runs under a wait cursor: on a long text it may take a
    // moment, and on a short one the cursor never gets to show.
    connect(this, &QPushButton::clicked, this, [handler = std::move(handler)] {
        // The control that had the focus: when the action disables it, the
        // focus goes on to the next control rather than nowhere.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        RunGuarded([&handler] {
            BusyCursor busy;
            handler();
        });
        if (focused) MoveFocusOnFrom(focused);
    });
}

void Button::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void MoveFocusOnFrom(QWidget* lost) {
    if (lost->isEnabled() && lost->isVisible()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != lost && focus->isEnabled() && focus->isVisible()) return;
    for (QWidget* w = lost->nextInFocusChain(); w != nullptr && w != lost; w = w->nextInFocusChain()) {
        if (w->window() == lost->window() && w->isEnabled() && w->isVisible() &&
            (w->focusPolicy() & Qt::TabFocus) != 0 && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

BitBtn::BitBtn(QWidget* parent, Kind kind) : Button(parent), kind_(kind) {
    QStyle::StandardPixmap glyph = QStyle::SP_DialogApplyButton;
    switch (kind) {
        case Kind::All: glyph = QStyle::SP_DialogApplyButton; break;
        case Kind::Yes: glyph = QStyle::SP_DialogYesButton; break;
        case Kind::Abort: glyph = QStyle::SP_DialogCancelButton; break;
        case Kind::Retry:
            glyph = QStyle::SP_BrowserReload;
            setCaption(QStringLiteral("&Wiederholen"));
            break;
        case Kind::Close:
            glyph = QStyle::SP_DialogCloseButton;
            setCaption(QStringLiteral("S&chlie\u00DFen"));
            connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
            break;
    }
    setIcon(style()->standardIcon(glyph));
    if (kind == Kind::Yes) setDefault(true);
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

void CheckBox::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(StripAccelerator(caption));
}

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

void GroupBox::setCaption(const QString& caption) {
    setTitle(caption);
    setAccessibleName(StripAccelerator(caption));
}

// ---- Radio group

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) { group_.setExclusive(true); }

void RadioGroup::setCaption(const QString& caption) {
    setTitle(caption);
    setAccessibleName(StripAccelerator(caption));
}

void RadioGroup::setItems(const QStringList& items) {
    // One column: the items share the height below the caption evenly.
    const int top = 16;
    const int step = items.isEmpty() ? 0 : (height() - top - 4) / static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        item->setObjectName(objectName() + QStringLiteral("_Item%1").arg(i));
        item->setAccessibleName(StripAccelerator(items[i]));
        item->setGeometry(8, top + step * i, width() - 16, step);
        group_.addButton(item, i);
        items_.push_back(item);
    }
}

int RadioGroup::itemIndex() const { return group_.checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count()) items_[static_cast<std::size_t>(index)]->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

// ---- Status bar

StatusBar::StatusBar(QWidget* parent) : QFrame(parent) {}

void StatusBar::setPanels(const std::vector<int>& widths) {
    int left = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(objectName() + QStringLiteral("_Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(left, 0, widths[i], height());
        left += widths[i];
        panels_.push_back(panel);
    }
}

void StatusBar::setPanelText(int index, const QString& text) {
    QLabel* panel = panels_.at(static_cast<std::size_t>(index));
    panel->setText(text);
    panel->setAccessibleName(text);
}

QString StatusBar::panelText(int index) const { return panels_.at(static_cast<std::size_t>(index))->text(); }

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// A window's controls placed from one table: each row makes a control in its
// parent, names and places it, and gives it its font, text colour, caption
// and accessible name.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QRect>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

class QWidget;

namespace platform {

enum class ControlState { Enabled, Disabled, Hidden };

// Makes a control of its member's own kind and keeps it in the member; sets
// a caption where that kind shows one.
struct Control {
    std::function<QWidget*(QWidget* parent)> make;
    std::function<void(const QString& caption)> setCaption;
};

// The control for a member: Make(Button1), Make(BitBtn4, BitBtn::Kind::Yes)
// (what follows the member is passed to the control's constructor).
template <typename T, typename... Args>
Control Make(T*& member, Args... args) {
    return {[&member, args...](QWidget* parent) {
                member = new T(parent, args...);
                return member;
            },
            [&member](const QString& caption) {
                if constexpr (std::is_base_of_v<QLineEdit, T>)
                    member->QLineEdit::setText(caption);
                else if constexpr (requires { member->setCaption(caption); })
                    member->setCaption(caption);
            }};
}

// One control of a window: made in its parent (the window, or the control of
// an earlier row, by name), named, placed, and given its font, text colour,
// caption and accessible name (where the caption does not give it one).
// `then` finishes what a row cannot say, as soon as the control is placed.
struct ControlRow {
    ControlRow(Control control, const char* name, const char* parent, QRect rect, ControlState state,
               std::optional<QFont> font, QColor colour, QStringView caption, QStringView accessibleName = {},
               std::function<void()> then = {})
        : control(std::move(control)),
          name(name),
          parent(parent),
          rect(rect),
          state(state),
          font(std::move(font)),
          colour(colour),
          caption(caption),
          accessibleName(accessibleName),
          then(std::move(then)) {}

    Control control;
    const char* name;
    const char* parent;
    QRect rect;
    ControlState state;
    std::optional<QFont> font;  // none: the parent's
    QColor colour;              // invalid: the default
    QStringView caption;
    QStringView accessibleName;
    std::function<void()> then;
};

// Makes and places the controls in the order of the rows, which is their
// tab order. The window is found under its object name.
void PlaceControls(QWidget& window, std::span<const ControlRow> rows);

}  // namespace platform

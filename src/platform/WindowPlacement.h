// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's other windows open: centred on the window they belong
// to, inside that window's screen, in front and with the focus.
#pragma once

class QScreen;
class QWidget;

namespace platform {

// Shows `window` in front of `owner` with the keyboard focus. The first time
// it is shown it is centred on `owner` (kept within the owner's screen);
// afterwards it opens where the user left it.
void ShowBeside(QWidget* window, const QWidget* owner);

// Puts a window's controls in a scroll area without a frame, so that on a
// small screen or at a large scale the window can shrink to the screen and
// the rest scrolls into sight; a control that takes the focus (Tab, its
// letter) is scrolled into view. Returns the widget to lay the controls out
// in; once they are, FitToScreen gives the window its wished size as far as
// the screen (`screen`, or the window's own) has room, its title bar besides.
QWidget* ScrollingContent(QWidget* window);
void FitToScreen(QWidget* window, QWidget* content, const QScreen* screen = nullptr);

}  // namespace platform

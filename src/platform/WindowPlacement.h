// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's other windows open: centred on the window they belong
// to, inside that window's screen, in front and with the focus.
#pragma once

class QWidget;

namespace platform {

// Shows `window` in front of `owner` with the keyboard focus. The first time
// it is shown it is centred on `owner` (kept within the owner's screen);
// afterwards it opens where the user left it.
void ShowBeside(QWidget* window, const QWidget* owner);

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon, drawn from the scalable picture built into the program.
#pragma once

#include <QIcon>

namespace platform {

// The icon at the sizes of the hicolor theme (16 to 256 pixels).
QIcon ProgramIcon();

}  // namespace platform

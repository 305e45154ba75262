// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the program's Windows-1252 texts and Qt strings.
#pragma once

#include <QString>

#include "core/text.h"

namespace platform {

QString ToQString(lettrix::TextView text);
// A character without a Windows-1252 byte becomes '?'.
lettrix::Text FromQString(const QString& text);

}  // namespace platform

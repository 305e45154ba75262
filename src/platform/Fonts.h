// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' fonts and text colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace platform {

// A font by name; the system substitutes a metric-compatible font where the
// named one is missing. Sizes are in pixels or points as the form gives them.
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);
QFont PointFont(const QString& family, int points, bool bold = false, bool italic = false);
void SetTextColour(QWidget* widget, const QColor& colour);

}  // namespace platform

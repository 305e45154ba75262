// SPDX-License-Identifier: GPL-3.0-or-later
// How far two colours stand apart, as WCAG 2 measures it: the relative
// luminance of each (sRGB), and their ratio (L1 + 0.05) / (L2 + 0.05), from
// 1 (the same) to 21 (black on white). Text wants at least 4.5:1, a focus
// ring or a control's edge 3:1.
#pragma once

#include <QColor>

namespace platform {

double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace platform

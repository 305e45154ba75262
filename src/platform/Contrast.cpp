// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace platform

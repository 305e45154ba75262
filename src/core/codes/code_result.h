// The result of the converters that fill both output panes.
#pragma once

#include "core/text.h"

namespace lettrix {

// `first` goes to the first output pane, `second` to the second one.
struct TwoTexts {
    Text first;
    Text second;
};

}  // namespace lettrix

// SPDX-License-Identifier: GPL-3.0-or-later
// The state of an in-place scan after one step, as a step observer sees it.
//
// The scans keep the text as three parts: the finished part before the scan
// position, a short stack of characters inserted at the position (its last
// element is the character at the position) and the unread rest of the input.
// Reporting a step therefore costs nothing; the whole text is built only when
// an observer asks for it.
#pragma once

#include <cstddef>
#include <functional>

#include "core/text.h"

namespace lettrix {

class StepView {
public:
    StepView(const Text& done, const Text& pendingReversed, TextView rest)
        : done_(done), pending_(pendingReversed), rest_(rest) {}

    std::size_t length() const { return done_.size() + pending_.size() + rest_.size(); }

    Text render() const {
        Text out;
        out.reserve(length());
        out.append(done_);
        out.append(pending_.rbegin(), pending_.rend());
        out.append(rest_);
        return out;
    }

private:
    const Text& done_;
    const Text& pending_;
    TextView rest_;
};

using StepObserver = std::function<void(const StepView&)>;

}  // namespace lettrix

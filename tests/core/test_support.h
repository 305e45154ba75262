// SPDX-License-Identifier: GPL-3.0-or-later
// Random texts and step recording shared by the core tests.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/prep/step_view.h"
#include "core/text.h"

namespace lettrix::test_support {

// `length` bytes drawn from `alphabet`, or from all 256 bytes when
// `alphabet` is empty.
inline Text RandomText(std::mt19937& rng, TextView alphabet, std::size_t length) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.empty() ? 255 : alphabet.size() - 1);
    Text t;
    t.reserve(length);
    for (std::size_t k = 0; k < length; ++k) {
        const std::size_t i = pick(rng);
        t.push_back(alphabet.empty() ? static_cast<char>(i) : alphabet[i]);
    }
    return t;
}

// Records the text after every step of an in-place scan, checking on the way
// that the view's cheap length is the length of the text it renders.
struct StepRecorder {
    std::vector<Text> steps;
    StepObserver observer() {
        return [this](const StepView& view) {
            Text text = view.render();
            EXPECT_EQ(view.length(), text.size());
            steps.push_back(std::move(text));
        };
    }
};

}  // namespace lettrix::test_support

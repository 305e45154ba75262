// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prep/blocks.h"

#include <cassert>

namespace lettrix {

BlockGrouping GroupInBlocks(TextView text, int blockSize) {
    assert(blockSize >= kMinBlockSize && blockSize <= kMaxBlockSize);
    BlockGrouping g;
    const std::size_t n = text.size();
    if (n == 0) return g;
    const auto k = static_cast<std::size_t>(blockSize);
    g.spaces = (n - 1) / k;
    g.text.resize(n + g.spaces);
    char* out = g.text.data();
    const char* in = text.data();
    // Every full block but the last is followed by a space.
    for (std::size_t b = 0; b < g.spaces; ++b) {
        for (std::size_t j = 0; j < k; ++j) out[j] = in[j];
        out[k] = ' ';
        out += k + 1;
        in += k;
    }
    const std::size_t last = n - g.spaces * k;
    for (std::size_t j = 0; j < last; ++j) out[j] = in[j];
    return g;
}

BlockLayout GenerateBlockLayout(TextView workText, int blockSize) {
    BlockLayout layout;
    layout.blockText = GroupInBlocks(workText, blockSize).text;
    layout.charCount = layout.blockText.size();
    return layout;
}

int BlockRowLabelStep(int blockSize) {
    for (const BlockButton& b : kBlockButtons)
        if (b.blockSize == blockSize) return b.rowLabelStep;
    assert(false && "block size outside 2-5");
    return 25;
}

}  // namespace lettrix

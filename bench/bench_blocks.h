// SPDX-License-Identifier: GPL-3.0-or-later
// Converts an input whole (Arg 0), or in blocks of Arg() bytes as a streaming
// caller would: the block results are small enough for the allocator to reuse
// their memory, so the blocks measure the conversion itself and the whole
// input adds the first touch of a large fresh output (see BM_FreshOutputFloor).
// With `atSpaces` a block ends after a space, as a caller streaming tokens
// cuts between them.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "core/text.h"

template <class F>
void RunInBlocks(benchmark::State& state, const lettrix::Text& input, F convert, bool atSpaces = false) {
    const auto block = state.range(0) == 0 ? input.size() : static_cast<std::size_t>(state.range(0));
    const lettrix::TextView all = input;
    for (auto _ : state) {
        for (std::size_t i = 0; i < all.size();) {
            std::size_t end = std::min(all.size(), i + block);
            if (atSpaces)
                while (end < all.size() && all[end - 1] != ' ') ++end;
            auto out = convert(all.substr(i, end - i));
            benchmark::DoNotOptimize(out);
            i = end;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
}

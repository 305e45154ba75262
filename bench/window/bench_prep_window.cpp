// SPDX-License-Identifier: GPL-3.0-or-later
// "ENIGMA - Raster 44" and a block button on a full 65,535-character pane,
// end to end: reading the pane, the preparation or grouping, writing the pane
// and the counts.
#include <benchmark/benchmark.h>

#include "app/BlockCaptions.h"
#include "core/prep/blocks.h"
#include "window_fixture.h"

static void BM_EnigmaButton(benchmark::State& st) {
    Windows w;
    const lettrix::Text pane = MixedGermanText(65535);
    for (auto _ : st) {
        st.PauseTiming();
        w.form1->Memo1->setText(pane);
        st.ResumeTiming();
        w.form1->Button16->click();
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * pane.size()));
}
BENCHMARK(BM_EnigmaButton)->Unit(benchmark::kMillisecond);

// Generate steps only: the button is given its generate caption back before
// every click. Arg: 5 for BitBtn5 (five-blocks), 7 for BitBtn7 (two-blocks).
static void BM_BlockGenerateButton(benchmark::State& st) {
    Windows w;
    TForm1& f = *w.form1;
    // A cleaned text of 65,535 capitals, as the cleaning leaves it.
    f.Memo1->setText(MixedGermanText(70000));
    f.BitBtn4->click();
    w.state.WorkText.resize(65535, 'E');
    f.Memo1->setText(w.state.WorkText);
    const bool five = st.range(0) == 5;
    platform::BitBtn* button = five ? f.BitBtn5 : f.BitBtn7;
    const QString& caption = five ? blockcaptions::kFive : blockcaptions::kTwo;
    for (auto _ : st) {
        st.PauseTiming();
        button->setCaption(caption);
        st.ResumeTiming();
        button->click();
    }
    st.counters["workText"] = static_cast<double>(w.state.WorkText.size());
    st.counters["layout"] = static_cast<double>(w.state.BlockText.size());
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * w.state.WorkText.size()));
}
BENCHMARK(BM_BlockGenerateButton)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

// For comparison: writing a five-block layout of 65,535 characters into the
// pane alone, without the click around it.
static void BM_PaneWriteOfBlockLayout(benchmark::State& st) {
    Windows w;
    const lettrix::Text layout = lettrix::GenerateBlockLayout(lettrix::Text(65535, 'E'), 5).blockText;
    for (auto _ : st) w.form1->Memo1->setText(layout);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * layout.size()));
}
BENCHMARK(BM_PaneWriteOfBlockLayout)->Unit(benchmark::kMillisecond);

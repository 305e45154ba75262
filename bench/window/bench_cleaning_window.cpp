// SPDX-License-Identifier: GPL-3.0-or-later
// "Eingabetext bereinigen" on a full 65,535-character pane, end to end:
// reading the pane, the cleaning, writing the pane and the counts.
#include <benchmark/benchmark.h>

#include "window_fixture.h"

static void BM_CleaningButton(benchmark::State& st) {
    Windows w;
    const lettrix::Text pane = MixedGermanText(65535);
    w.form1->RadioGroup1->setItemIndex(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        w.form1->Memo1->setText(pane);
        w.form1->BitBtn4->setEnabled(true);
        st.ResumeTiming();
        w.form1->BitBtn4->click();
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * pane.size()));
}
BENCHMARK(BM_CleaningButton)->Arg(0)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

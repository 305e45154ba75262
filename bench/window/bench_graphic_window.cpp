// SPDX-License-Identifier: GPL-3.0-or-later
// "Code eintragen" over all 312 cells with the generated picture set, in each
// family: the placeholder into every cell, then one picture per character.
// The pictures are found next to the benchmark program, in the build's
// pictures folder, which becomes the working directory.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>

#include "window_fixture.h"

namespace {

void RunPasses(benchmark::State& st, bool shown) {
    if (!EnterPictureFolder(st)) return;
    Windows w;
    w.state.WorkText = GridText();
    w.state.GraphicMode = static_cast<std::uint8_t>(st.range(0));
    if (shown) w.form2->show();
    for (auto _ : st) {
        w.form2->BitBtn2->setEnabled(true);
        w.form2->BitBtn2->click();
        if (shown) w.form2->repaint();
    }
    if (w.silent.count != 0) st.SkipWithError("a picture failed to load");
    st.SetItemsProcessed(st.iterations() * lettrix::kPictureCellCount);
}

}  // namespace

// The handler alone: 624 loads, each distinct file read and decoded once.
static void BM_CodeEintragen(benchmark::State& st) { RunPasses(st, false); }
BENCHMARK(BM_CodeEintragen)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The same with the window on screen and painted once after the pass.
static void BM_CodeEintragenAndPaint(benchmark::State& st) { RunPasses(st, true); }
BENCHMARK(BM_CodeEintragenAndPaint)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// SPDX-License-Identifier: GPL-3.0-or-later
// A full grid as a sheet with the key: 312 signs and the family's 44 in the
// key, from the generated picture set, to a PDF and to 300 dpi PNGs, files
// written (in a temporary folder). Then the same sheet's pages drawn alone.
#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include "platform/SignSheet.h"
#include "window_fixture.h"

namespace {

void WriteSheet(benchmark::State& st, const char* suffix) {
    if (!EnterPictureFolder(st)) return;
    QTemporaryDir out;
    platform::SheetSettings settings;
    settings.options.labels = true;
    settings.options.key = true;
    settings.options.title = true;
    settings.title = QStringLiteral("Pictavo");
    const int family = static_cast<int>(st.range(0));
    int pages = 0;
    for (auto _ : st) {
        // Reading the pictures is part of it, as in the window.
        const platform::SignSheet sheet(family, GridText(), settings);
        pages = static_cast<int>(sheet.write(out.filePath(QStringLiteral("sheet.") + suffix)).size());
    }
    st.counters["files"] = pages;
    st.SetItemsProcessed(st.iterations() * (lettrix::kPictureCellCount + 44));
}

}  // namespace

static void BM_SheetPdf(benchmark::State& st) { WriteSheet(st, "pdf"); }
static void BM_SheetPng300(benchmark::State& st) { WriteSheet(st, "png"); }
BENCHMARK(BM_SheetPdf)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetPng300)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// SPDX-License-Identifier: GPL-3.0-or-later
// The output pane with a 90 MiB binary listing (10 MiB of text, nine
// characters each): converting and writing it into Memo2 and painting what
// is in sight, and scrolling to its end. Both should cost about the same at
// any length. peak_MiB is the process's peak so far; run a case alone
// (--benchmark_filter=...) for a figure of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QScrollBar>

#include "core/codes/ascii_codes.h"
#include "window_fixture.h"

namespace {

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PaintVisible(QAbstractScrollArea* pane) { benchmark::DoNotOptimize(pane->viewport()->grab()); }

}  // namespace

// Arg: input bytes. The listing is made, moved into Memo2 and painted.
static void BM_BinaryListingIntoOutputPane(benchmark::State& st) {
    Windows w;
    TForm1& f = *w.form1;
    f.Memo2->show();
    const lettrix::Text input = MixedGermanText(static_cast<std::size_t>(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        f.Memo2->clear();
        st.ResumeTiming();
        f.Memo2->setText(lettrix::EncodeBinary(input));
        PaintVisible(f.Memo2);
    }
    st.counters["output_MiB"] = static_cast<double>(f.Memo2->view().size()) / (1 << 20);
    st.counters["lines"] = static_cast<double>(f.Memo2->lineCount());
    st.counters["peak_MiB"] = PeakMiB();
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * st.range(0));
}
BENCHMARK(BM_BinaryListingIntoOutputPane)->Arg(64 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Arg: input bytes. From the top of the listing to its end by the scroll
// bar (0) or by Ctrl+End (1), and the paint of the last page.
static void BM_OutputPaneScrollToEnd(benchmark::State& st) {
    Windows w;
    TForm1& f = *w.form1;
    f.Memo2->show();
    f.Memo2->setText(lettrix::EncodeBinary(MixedGermanText(static_cast<std::size_t>(st.range(0)))));
    QScrollBar* bar = f.Memo2->verticalScrollBar();
    for (auto _ : st) {
        st.PauseTiming();
        f.Memo2->setSelection(0, 0);
        PaintVisible(f.Memo2);
        st.ResumeTiming();
        if (st.range(1) == 0) {
            bar->setValue(bar->maximum());
        } else {
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::sendEvent(f.Memo2, &end);
        }
        PaintVisible(f.Memo2);
    }
    st.counters["lines"] = static_cast<double>(f.Memo2->lineCount());
}
BENCHMARK(BM_OutputPaneScrollToEnd)
    ->ArgsProduct({{1 << 20, 10 << 20}, {0, 1}})
    ->ArgNames({"bytes", "ctrl_end"})
    ->Unit(benchmark::kMillisecond);

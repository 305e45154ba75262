// SPDX-License-Identifier: GPL-3.0-or-later
// Large texts in the panes, end to end including the paint of what is
// visible: pasting into the input pane, cleaning it, writing a binary
// listing of it, scrolling to the end. Sizes from 64 KiB to 10 MiB show
// whether the cost grows linearly. BM_PanesPeakMemory runs the whole 10 MiB
// session once and reports the process's peak memory; run it alone
// (--benchmark_filter=PeakMemory) for a figure of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

#include "platform/Encoding.h"
#include "window_fixture.h"

namespace {

QString GermanClipboardText(std::size_t n) { return platform::ToQString(MixedGermanText(n)); }

// Renders what the pane shows, whether or not the platform exposed the window.
void PaintVisible(QAbstractScrollArea* pane) { benchmark::DoNotOptimize(pane->viewport()->grab()); }

void ScrollToEnd(QAbstractScrollArea* pane) {
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(bar->maximum());
    PaintVisible(pane);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PasteInput(Windows& w, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    w.form1->Memo1->clear();
    w.form1->Memo1->setFocus();
    w.form1->Memo1->paste();
    PaintVisible(w.form1->Memo1);
}

}  // namespace

// Ctrl+V of a long German text into the empty input pane.
static void BM_PasteIntoInput(benchmark::State& st) {
    Windows w;
    const QString text = GermanClipboardText(static_cast<std::size_t>(st.range(0)));
    for (auto _ : st) PasteInput(w, text);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * st.range(0));
}
BENCHMARK(BM_PasteIntoInput)->Arg(64 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

namespace {

// One button on a long German pane: the click and the paint of the pane
// that shows the result; `reset` puts the window back before every click.
template <typename Reset>
void ClickOnLongPane(benchmark::State& st, platform::Button* button, QAbstractScrollArea* shown, Reset reset) {
    for (auto _ : st) {
        st.PauseTiming();
        reset();
        button->setEnabled(true);
        st.ResumeTiming();
        button->click();
        PaintVisible(shown);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * st.range(0));
}

}  // namespace

// "Eingabetext bereinigen" (mode 3) on a long pane.
static void BM_CleanLongInput(benchmark::State& st) {
    Windows w;
    const lettrix::Text pane = MixedGermanText(static_cast<std::size_t>(st.range(0)));
    w.form1->RadioGroup1->setItemIndex(3);
    ClickOnLongPane(st, w.form1->BitBtn4, w.form1->Memo1, [&] { w.form1->Memo1->setText(pane); });
}
BENCHMARK(BM_CleanLongInput)->Arg(64 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// "Text zu Binär-Code" on a long pane: nine output characters per input
// character.
static void BM_BinaryOfLongInput(benchmark::State& st) {
    Windows w;
    w.form1->Memo1->setText(MixedGermanText(static_cast<std::size_t>(st.range(0))));
    ClickOnLongPane(st, w.form1->Button9, w.form1->Memo2, [&] { w.form1->Memo2->clear(); });
}
BENCHMARK(BM_BinaryOfLongInput)->Arg(64 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Scrolling to the end of the input pane (after a paste and after a
// cleaning) and of the output pane holding a binary listing.
static void BM_ScrollToEnd(benchmark::State& st) {
    Windows w;
    const std::size_t n = static_cast<std::size_t>(st.range(0));
    QAbstractScrollArea* pane = w.form1->Memo1;
    switch (st.range(1)) {
        case 0: PasteInput(w, GermanClipboardText(n)); break;
        case 1:
            w.form1->Memo1->setText(MixedGermanText(n));
            w.form1->BitBtn4->click();
            break;
        default:
            w.form1->Memo1->setText(MixedGermanText(n));
            w.form1->Button9->click();
            pane = w.form1->Memo2;
            break;
    }
    PaintVisible(pane);
    for (auto _ : st) {
        st.PauseTiming();
        pane->verticalScrollBar()->setValue(0);
        PaintVisible(pane);
        st.ResumeTiming();
        ScrollToEnd(pane);
    }
}
BENCHMARK(BM_ScrollToEnd)
    ->ArgsProduct({{1 << 20, 10 << 20}, {0, 1, 2}})
    ->ArgNames({"bytes", "pane"})
    ->Unit(benchmark::kMillisecond);

// A screen reader on a long input pane: the count, the caret, a line and
// forty characters somewhere in the text, as one step of reading along.
static void BM_ScreenReaderReadsLongInput(benchmark::State& st) {
    Windows w;
    w.form1->Memo1->setText(MixedGermanText(static_cast<std::size_t>(st.range(0))));
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(w.form1->Memo1)->textInterface();
    const int count = reader->characterCount();
    int at = 0;
    for (auto _ : st) {
        at = (at + 7919) % count;
        int start = 0;
        int end = 0;
        benchmark::DoNotOptimize(reader->characterCount());
        benchmark::DoNotOptimize(reader->cursorPosition());
        benchmark::DoNotOptimize(reader->textAtOffset(at, QAccessible::LineBoundary, &start, &end));
        benchmark::DoNotOptimize(reader->text(at, at + 40));
    }
}
BENCHMARK(BM_ScreenReaderReadsLongInput)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// A screen reader's "set text" of a long German text over another one, and
// of two letters over that.
static void BM_ScreenReaderSetsLongInput(benchmark::State& st) {
    Windows w;
    const QString text = GermanClipboardText(static_cast<std::size_t>(st.range(0)));
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(w.form1->Memo1);
    QAccessibleEditableTextInterface* editor = pane->editableTextInterface();
    QAccessibleTextInterface* reader = pane->textInterface();
    for (auto _ : st) {
        editor->replaceText(0, reader->characterCount(), text);
        editor->replaceText(0, reader->characterCount(), QStringLiteral("XY"));
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * st.range(0));
}
BENCHMARK(BM_ScreenReaderSetsLongInput)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The whole 10 MiB session once: paste, clean, binary listing of a new
// paste, scroll each pane to its end. Reports the process's peak memory.
static void BM_PanesPeakMemory(benchmark::State& st) {
    for (auto _ : st) {
        Windows w;
        const QString text = GermanClipboardText(10 << 20);
        PasteInput(w, text);
        ScrollToEnd(w.form1->Memo1);
        w.form1->BitBtn4->click();
        ScrollToEnd(w.form1->Memo1);
        w.form1->BitBtn1->click();
        PasteInput(w, text);
        w.form1->Button9->click();
        ScrollToEnd(w.form1->Memo2);
    }
    st.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_PanesPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

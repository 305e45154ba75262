// SPDX-License-Identifier: GPL-3.0-or-later
// Every button of both windows on a 65,535-character text, end to end: the
// click and the paint it causes (the regions it made dirty, painted when
// the event loop runs); with full_repaint:1 instead a repaint of both whole
// windows (QWidget::grab renders every control in sight).
#include <benchmark/benchmark.h>

#include "core/codes/ascii_codes.h"
#include "window_fixture.h"

namespace {

constexpr std::size_t kPane = 65535;

enum class Input { German, Cleaned, Polybius, Binary, Decimal };

struct ButtonCase {
    const char* name;
    bool graphicWindow;  // a button of "Pictavo"
    Input input;
};

// Arg: the index into this table.
const ButtonCase kButtons[] = {
    {"Button5", false, Input::Polybius}, {"Button15", false, Input::Polybius}, {"Button1", false, Input::Cleaned},
    {"Button11", false, Input::Cleaned}, {"Button2", false, Input::Cleaned},   {"Button3", false, Input::Cleaned},
    {"Button8", false, Input::Cleaned},  {"Button17", false, Input::Cleaned},  {"Button4", false, Input::Cleaned},
    {"Button7", false, Input::Cleaned},  {"Button12", false, Input::Cleaned},  {"Button13", false, Input::Cleaned},
    {"Button6", false, Input::Cleaned},  {"Button9", false, Input::German},    {"Button10", false, Input::Binary},
    {"Button14", false, Input::Decimal}, {"Button16", false, Input::German},   {"BitBtn7", false, Input::Cleaned},
    {"BitBtn8", false, Input::Cleaned},  {"BitBtn6", false, Input::Cleaned},   {"BitBtn5", false, Input::Cleaned},
    {"BitBtn4", false, Input::German},   {"BitBtn2", false, Input::German},    {"BitBtn1", false, Input::Cleaned},
    {"BitBtn3", false, Input::German},   {"BitBtn2", true, Input::Cleaned},    {"BitBtn1", true, Input::Cleaned},
};

lettrix::Text Repeat(const lettrix::Text& unit) {
    lettrix::Text t;
    while (t.size() < kPane) t += unit;
    t.resize(kPane);
    return t;
}

lettrix::Text PaneFor(Input input) {
    lettrix::Text german = MixedGermanText(kPane);
    switch (input) {
        case Input::Polybius: return Repeat("11 42 35 ");
        case Input::Binary: return Repeat("01001000 01100001 ");
        case Input::Decimal: return Repeat(lettrix::AsciiListing(german.substr(0, 4096), 4096).first);
        case Input::German:
        case Input::Cleaned: break;
    }
    return german;
}

}  // namespace

static void BM_EveryButton(benchmark::State& st) {
    const ButtonCase& row = kButtons[st.range(0)];
    st.SetLabel(std::string(row.graphicWindow ? "Pictavo " : "") + row.name);
    if (!EnterPictureFolder(st)) return;
    Windows w;
    TForm1& f = *w.form1;
    QWidget* window = row.graphicWindow ? static_cast<QWidget*>(w.form2.get()) : &f;
    auto* button = window->findChild<platform::Button*>(QString::fromLatin1(row.name));
    const lettrix::Text pane = PaneFor(row.input);
    for (auto _ : st) {
        st.PauseTiming();
        f.BitBtn1Click();
        f.show();
        w.form2->hide();
        f.Memo1->setText(pane);
        if (row.input == Input::Cleaned) f.BitBtn4->click();
        if (row.graphicWindow) w.form2->show();
        button->setEnabled(true);
        QCoreApplication::processEvents();  // shown, exposed and painted before the click
        st.ResumeTiming();
        button->click();
        if (st.range(1) == 0) {
            // The paint the click causes: the regions it made dirty.
            QCoreApplication::processEvents();
        } else {
            // A full repaint of both windows, as after they were uncovered.
            if (f.isVisible()) benchmark::DoNotOptimize(f.grab());
            if (w.form2->isVisible()) benchmark::DoNotOptimize(w.form2->grab());
        }
    }
    if (w.silent.count != 0) st.SkipWithError("a warning or an error was shown");
}
BENCHMARK(BM_EveryButton)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 26, 1), {0, 1}})
    ->ArgNames({"button", "full_repaint"})
    ->Unit(benchmark::kMillisecond);

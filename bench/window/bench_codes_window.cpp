// SPDX-License-Identifier: GPL-3.0-or-later
// Every code converter button on a full 65,535-character pane, end to end:
// reading the pane and the working state, the conversion, writing the panes
// and the counts. The button is enabled again before every click.
#include <benchmark/benchmark.h>

#include "core/prep/cleaning.h"
#include "window_fixture.h"

namespace {

constexpr std::size_t kPane = 65535;

// A cleaned text as the cleaning leaves it with spaces kept: capitals, digit
// words and spaces.
lettrix::Text CleanedText(std::size_t n) {
    lettrix::Text t = lettrix::CleanInputText(MixedGermanText(n + n / 2), 6, false);
    t.resize(n, 'E');
    return t;
}

// `code` and one space repeated to exactly n characters.
lettrix::Text Codes(const lettrix::Text& code, std::size_t n) {
    lettrix::Text t;
    while (t.size() < n) t += code + ' ';
    t.resize(n);
    return t;
}

// Polybius pairs, binary groups, decimal codes of a text, cut to n characters.
lettrix::Text PolybiusPane(std::size_t n) { return Codes("42", n).replace(0, 12, "11 22 33 44 "); }
lettrix::Text BinaryPane(std::size_t n) {
    lettrix::Text t;
    for (char c : MixedGermanText(n / 9 + 1)) {
        for (int bit = 7; bit >= 0; --bit) t += ((lettrix::Byte(c) >> bit) & 1) != 0 ? '1' : '0';
        t += ' ';
    }
    t.resize(n);
    return t;
}
lettrix::Text DecimalPane(std::size_t n) {
    lettrix::Text t;
    for (char c : MixedGermanText(n / 3 + 1)) t += lettrix::DecimalText(lettrix::Byte(c)) + ' ';
    t.resize(n);
    return t;
}

enum class Input { Cleaned, Polybius, Binary, Decimal };

struct ConverterButton {
    const char* name;
    Input input;
};

// Arg: the index into this table.
const ConverterButton kButtons[] = {
    {"Button1", Input::Cleaned},   {"Button11", Input::Cleaned}, {"Button5", Input::Polybius},
    {"Button15", Input::Polybius}, {"Button4", Input::Cleaned},  {"Button12", Input::Cleaned},
    {"Button7", Input::Cleaned},   {"Button13", Input::Cleaned}, {"Button6", Input::Cleaned},
    {"Button9", Input::Cleaned},   {"Button10", Input::Binary},  {"Button14", Input::Decimal},
};

lettrix::Text PaneFor(Input input) {
    switch (input) {
        case Input::Polybius: return PolybiusPane(kPane);
        case Input::Binary: return BinaryPane(kPane);
        case Input::Decimal: return DecimalPane(kPane);
        case Input::Cleaned: break;
    }
    return CleanedText(kPane);
}

}  // namespace

static void BM_ConverterButton(benchmark::State& st) {
    const ConverterButton& row = kButtons[st.range(0)];
    st.SetLabel(row.name);
    Windows w;
    TForm1& f = *w.form1;
    const lettrix::Text pane = PaneFor(row.input);
    auto* button = f.GroupBox1->findChild<platform::Button*>(QString::fromLatin1(row.name));
    f.Memo1->setText(pane);
    for (auto _ : st) {
        st.PauseTiming();
        // The working state as the cleaning of this pane leaves it; the 6 x 6
        // encoder starts from an empty accumulator every time.
        w.state.WorkText = pane;
        w.state.CharCount = pane.size();
        w.state.Polybius6Text.clear();
        f.Memo2->clear();
        f.Memo3->clear();
        button->setEnabled(true);
        st.ResumeTiming();
        button->click();
    }
    st.counters["memo2"] = static_cast<double>(f.Memo2->text().size());
    st.counters["memo3"] = static_cast<double>(f.Memo3->text().size());
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * pane.size()));
}
BENCHMARK(BM_ConverterButton)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

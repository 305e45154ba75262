// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE mithören" end to end, as a receiver feeds it: a sound input at
// 48,000 Hz handing on 20 ms pieces in real time (two stations keyed at
// 650 and 850 Hz in noise), the listener reading them, the display timer
// showing level, speed, tone and stations, the waterfall taking its rows
// and painting at its own pace. Run for `Arg` seconds of sound on the wall
// clock. Counters: cpu_share_percent (process CPU time / sound time, of one
// core), waterfall_paints_per_s, and the text read (characters).
#include <benchmark/benchmark.h>
#include <time.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <random>
#include <vector>

#include "core/sound/morse_sound.h"
#include "sound/AudioInput.h"
#include "sound/MorseEar.h"
#include "sound/Waterfall.h"
#include "window_fixture.h"

namespace {

constexpr int kRate = 48000;

class TimedInput : public platform::AudioInput {
public:
    int open() override { return kRate; }
    void start(platform::SampleSink sink) override { sink_ = std::move(sink); }
    void stop() override { sink_ = nullptr; }
    platform::SampleSink sink_;
};

std::vector<float> Keyed(lettrix::TextView text, int wpm, int tone) {
    lettrix::sound::MorseSoundSettings s;
    s.wpm = wpm;
    s.toneHz = tone;
    s.sampleRate = kRate;
    return lettrix::sound::MorseSoundSamples(text, s);
}

// Two stations and white noise, `seconds` long (the keying repeated).
std::vector<float> Band(int seconds) {
    const std::vector<float> a = Keyed("CQ CQ DE DL1ABC DL1ABC PSE K ", 22, 650);
    const std::vector<float> b = Keyed("QRL? TEST DE OK2XYZ ", 16, 850);
    std::vector<float> out(static_cast<std::size_t>(seconds) * kRate);
    std::mt19937 rng(31);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.4f * a[i % a.size()] + 0.3f * b[i % b.size()] + noise(rng);
    return out;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

static void BM_MorseListenWindowLive(benchmark::State& st) {
    const int seconds = static_cast<int>(st.range(0));
    const std::vector<float> sound = Band(seconds);
    TimedInput* input = nullptr;
    const platform::AudioInputFactory old = platform::SetAudioInputFactory([&input] {
        auto made = std::make_unique<TimedInput>();
        input = made.get();
        return made;
    });
    double share = 0;
    double paintsPerSecond = 0;
    double characters = 0;
    for (auto _ : st) {
        Windows w;
        w.form1->findChild<QAction*>(QStringLiteral("ActionMorseListen"))->trigger();
        MorseEar* ear = w.form1->findChild<MorseEar*>(QStringLiteral("MorseEar"));
        MorseListenDialog* dialog = ear->listenDialog();
        PaintCounter counter;
        dialog->Picker->Spectrum->installEventFilter(&counter);
        QCoreApplication::processEvents();
        const std::size_t piece = kRate / 50;
        std::size_t fed = 0;
        QElapsedTimer clock;
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(20);
        // Each tick hands on what the clock says the device has recorded.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto due =
                std::min(sound.size(), static_cast<std::size_t>(clock.nsecsElapsed() * kRate / 1000000000));
            while (fed + piece <= due && input->sink_) {
                input->sink_(sound.data() + fed, piece);
                fed += piece;
            }
            if (fed + piece > sound.size()) loop.quit();
        });
        const double cpuBefore = ProcessSeconds();
        clock.start();
        tick.start();
        loop.exec();
        const double wall = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        share = (ProcessSeconds() - cpuBefore) / wall * 100.0;
        paintsPerSecond = counter.paints / wall;
        characters = static_cast<double>(w.form1->Memo1->text().size());
        ear->stopListening();
    }
    platform::SetAudioInputFactory(old);
    st.counters["cpu_share_percent"] = share;
    st.counters["waterfall_paints_per_s"] = paintsPerSecond;
    st.counters["characters"] = characters;
}
BENCHMARK(BM_MorseListenWindowLive)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The waterfall alone, for one second of sound: 125 rows of 97 levels taken
// and 25 paints of the visible part (560 x 260 pixels on the screen).
// Counter: cpu_share_percent, the time per second of sound.
static void BM_WaterfallSecond(benchmark::State& st) {
    Waterfall w;
    w.setLines(WaterfallLines(WaterfallLines::Mode::Live, 5));
    w.setStations({{1, 650, 22, true}, {2, 850, 16, true}});
    w.setSelected(1);
    w.resize(560, 260);
    w.show();
    QCoreApplication::processEvents();
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(-90.0f, 4.0f);
    std::vector<std::vector<float>> rows(125, std::vector<float>(97));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (float& v : rows[r]) v = noise(rng);
        if (r % 3 != 0) rows[r][21] = -30.0f;
        if (r % 4 == 0) rows[r][27] = -35.0f;
    }
    for (auto _ : st) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            w.addRow(rows[r].data(), rows[r].size(), 31.25);
            if (r % 5 == 4) w.repaint();
        }
    }
    // 100 x CPU seconds per second of sound.
    st.counters["cpu_share_percent"] =
        benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaterfallSecond)->Unit(benchmark::kMillisecond);

// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window benchmarks inside a Qt application on the offscreen
// platform, with the warning box and the error display silenced.
#include <benchmark/benchmark.h>
#include <QApplication>

#include "window_fixture.h"

int main(int argc, char** argv) {
    // A desktop-sized screen, as the window tests have.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LETTRIX_SOURCE_DIR "/tests/app/screen-1920x1080.json");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

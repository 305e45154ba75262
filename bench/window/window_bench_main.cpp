// Runs the window benchmarks inside a Qt application on the offscreen
// platform, with the warning box and the error display silenced.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "window_fixture.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

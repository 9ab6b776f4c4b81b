#pragma once

// The main() of the benchmarks that show windows: offscreen unless a display
// is asked for, with the tool's application and style.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace nubric::bench {

inline int runWindowBenchmarks(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace nubric::bench

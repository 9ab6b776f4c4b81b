// Start-up to the first shown window, offscreen: what the user waits for
// after starting the tool, less loading the program itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "window/mainwindow.h"

namespace {

void BM_StartUpToShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        nubric::MainWindow form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            state.SkipWithError("the window was never shown");
            break;
        }
        QCoreApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[])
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

// The window: start-up to the first shown window, offscreen, and replacing a
// very long program by a short one (the list must not take longer to empty
// than it took to fill).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// A program file of that many lines in the working folder.
void writeProgram(const std::string& name, long lines)
{
    std::ofstream file(name, std::ios::binary);
    for (long i = 0; i < lines; ++i)
        file << (i % 2 == 0 ? "0x4A00  Nop \r\n" : "0x2800  A = A + 1 \r\n");
}

// Open of a 1-line file while the window shows a long program.
void BM_OpenOneLineOverLongProgram(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path()
        / ("nubric-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    writeProgram("long.nubr", state.range(0));
    writeProgram("short.nubr", 1);
    {
        nubric::MainWindow window;
        window.show();
        auto* name = window.findChild<QLineEdit*>(QStringLiteral("Text9"));
        auto* open = window.findChild<QPushButton*>(QStringLiteral("Command63"));
        for (auto _ : state) {
            state.PauseTiming();
            name->setText(QStringLiteral("long"));
            open->click();
            QCoreApplication::processEvents();
            name->setText(QStringLiteral("short"));
            state.ResumeTiming();
            open->click();
            QCoreApplication::processEvents();
        }
    }
    std::filesystem::current_path(oldFolder);
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenOneLineOverLongProgram)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(3);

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

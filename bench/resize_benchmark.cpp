// Resizing the window from its usual size to a full screen and back, each
// step until the whole window is redrawn: the controls laid out anew and
// painted, with a program of 300 lines in the list and text in the terminal
// box. Figures in milliseconds (median, 95th percentile, slowest) against
// the 16 ms of one frame at 60 Hz; printed, never asserted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "figures.h"
#include "windowbenchmarkmain.h"
#include "support/tempdir.h"
#include "window/mainwindow.h"

namespace {

using nubric::bench::median;
using nubric::bench::milliseconds;
using nubric::bench::percentile;

using Clock = std::chrono::steady_clock;

constexpr double kFrameMilliseconds = 16.0;

// The processor time this thread has used, in milliseconds: on a machine
// shared with other work it shows the window's own cost, which the time on
// the clock mixes with the waits for a turn.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Step {
    double clock;      // ms on the clock
    double processor;  // ms of this thread's processor time
};

// From the moment the size changes until the window is painted anew.
Step resizeAndRedraw(QWidget& window, QSize size)
{
    const Clock::time_point start = Clock::now();
    const double startProcessor = threadMilliseconds();
    window.resize(size);
    QCoreApplication::processEvents();
    window.repaint();
    return {milliseconds(Clock::now() - start), threadMilliseconds() - startProcessor};
}

void report(benchmark::State& state, const std::string& name, const std::vector<Step>& steps)
{
    std::vector<double> clock;
    std::vector<double> processor;
    for (const Step& step : steps) {
        clock.push_back(step.clock);
        processor.push_back(step.processor);
    }
    state.counters[name + "_median_ms"] = median(clock);
    state.counters[name + "_p95_ms"] = percentile(clock, 0.95);
    state.counters[name + "_max_ms"] = percentile(clock, 1.0);
    state.counters[name + "_cpu_median_ms"] = median(processor);
    state.counters[name + "_cpu_p95_ms"] = percentile(processor, 0.95);
}

void BM_ResizeToFullScreenAndBack(benchmark::State& state)
{
    const QSize usual(774, 446);
    const QSize full(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A folder of its own with a long program, opened as a user does; the
    // window's recovery copies go to a data folder of the run's own.
    const nubric::test::TempDir folder;
    const nubric::test::TempDir data;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    std::string program;
    for (int i = 0; i < 300; ++i)
        program += "0x19FA  Delay ms = 250\r\n";
    folder.write("long.nubr", program);
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    nubric::MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::filesystem::current_path(oldFolder);
        state.SkipWithError("the window was never shown");
        return;
    }
    window.findChild<QLineEdit*>(QStringLiteral("Text9"))->setText(QStringLiteral("long"));
    window.findChild<QPushButton*>(QStringLiteral("Command63"))->click();
    window.findChild<QPlainTextEdit*>(QStringLiteral("Text8"))->setPlainText(QStringLiteral("12  13  14  15\n").repeated(40));
    resizeAndRedraw(window, full);  // once untimed: the first paint at a size fills caches
    resizeAndRedraw(window, usual);

    std::vector<Step> grow;
    std::vector<Step> shrink;
    for (auto _ : state) {
        grow.push_back(resizeAndRedraw(window, full));
        shrink.push_back(resizeAndRedraw(window, usual));
    }
    report(state, "grow", grow);
    report(state, "shrink", shrink);
    // 1 when every step on the clock took at most one frame.
    const auto slowest = [](const std::vector<Step>& steps) {
        double most = 0;
        for (const Step& step : steps)
            most = std::max(most, step.clock);
        return most;
    };
    state.counters["frame_ms"] = kFrameMilliseconds;
    state.counters["within_frame"] = std::max(slowest(grow), slowest(shrink)) <= kFrameMilliseconds ? 1 : 0;
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_ResizeToFullScreenAndBack)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    return nubric::bench::runWindowBenchmarks(argc, argv);
}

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
#include <chrono>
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

// From the moment the size changes until the window is painted anew.
double resizeAndRedraw(QWidget& window, QSize size)
{
    const Clock::time_point start = Clock::now();
    window.resize(size);
    QCoreApplication::processEvents();
    window.repaint();
    return milliseconds(Clock::now() - start);
}

void report(benchmark::State& state, const char* name, const std::vector<double>& times)
{
    state.counters[std::string(name) + "_median_ms"] = median(times);
    state.counters[std::string(name) + "_p95_ms"] = percentile(times, 0.95);
    state.counters[std::string(name) + "_max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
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

    std::vector<double> grow;
    std::vector<double> shrink;
    for (auto _ : state) {
        grow.push_back(resizeAndRedraw(window, full));
        shrink.push_back(resizeAndRedraw(window, usual));
    }
    report(state, "grow", grow);
    report(state, "shrink", shrink);
    std::vector<double> all = grow;
    all.insert(all.end(), shrink.begin(), shrink.end());
    state.counters["frame_ms"] = kFrameMilliseconds;
    state.counters["within_frame"] = percentile(all, 1.0) <= kFrameMilliseconds ? 1 : 0;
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

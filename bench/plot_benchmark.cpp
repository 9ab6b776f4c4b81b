// The plot: a redraw of 100,000 points at the plot window's size, and a board
// printing 10,000 numbers a second into a pseudo-terminal for 10 s, with every
// number counted at the plot, the time from a click to its effect, and the
// memory before and after. Figures only, nothing asserted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "windowbenchmarkmain.h"
#include "common/pointhistory.h"
#include "link/terminal.h"
#include "plot/plotview.h"
#include "plot/plotwindow.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"
#include "window/mainwindow.h"

namespace {

using nubric::bench::percentile;

using Clock = std::chrono::steady_clock;

// Resident memory of this process in MiB, from /proc.
double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    }
    return 0;
}


// A noisy sine, as a board reading an input prints it.
double sample(long n)
{
    const double t = static_cast<double>(n);
    return std::round(127.5 + 100 * std::sin(t * 0.002) + 27 * std::sin(t * 0.37));
}

// A redraw of the plot window's view holding 100,000 points, each after a new
// point arrived, as while following a running board.
void BM_RedrawOf100000Points(benchmark::State& state)
{
    nubric::BoardPoints points;
    for (long n = 0; n < 100'000; ++n)
        points.append({static_cast<double>(n) * 1e-4, sample(n)});
    nubric::PointRecording recording(points);
    nubric::PlotWindow window(points, recording);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the plot window was never shown");
        return;
    }
    nubric::PlotView& view = window.view();
    long n = 100'000;
    for (auto _ : state) {
        points.append({static_cast<double>(n) * 1e-4, sample(n)});
        ++n;
        view.repaint();
    }
    state.counters["width"] = view.width();
    state.counters["height"] = view.height();
    state.counters["points"] = static_cast<double>(points.history().size());
}
BENCHMARK(BM_RedrawOf100000Points)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a board printing eight values in turn, 100,000 points of
// each kept: every series drawn in its colour, with the legend.
void BM_RedrawOf8SeriesOf100000Points(benchmark::State& state)
{
    constexpr int kSeries = nubric::PointSeries::kMaxCount;
    constexpr long kPoints = 100'000L * kSeries;
    nubric::BoardPoints points(kPoints);
    points.series().setCount(kSeries);
    for (long n = 0; n < kPoints; ++n)
        points.append({static_cast<double>(n) * 1e-4, sample(n / kSeries) + 40.0 * static_cast<double>(n % kSeries)});
    nubric::PointRecording recording(points);
    nubric::PlotWindow window(points, recording);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the plot window was never shown");
        return;
    }
    nubric::PlotView& view = window.view();
    long n = kPoints;
    for (auto _ : state) {
        points.append({static_cast<double>(n) * 1e-4, sample(n / kSeries) + 40.0 * static_cast<double>(n % kSeries)});
        ++n;
        view.repaint();
    }
    state.counters["series"] = window.seriesLook().count;
    state.counters["points"] = static_cast<double>(points.history().size());
}
BENCHMARK(BM_RedrawOf8SeriesOf100000Points)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole window against a board printing as fast as a USB serial line
// allows: 10,000 numbers a second into a pseudo-terminal for 10 s, the plot
// open. Counts what reached the plot, times clicks on an instruction button
// from the press to the stored line, and reads the memory before and after.
void BM_BoardAt10000NumbersPerSecond(benchmark::State& state)
{
    constexpr int kPerSecond = 10'000;
    constexpr int kSeconds = 10;
    constexpr auto kSlice = std::chrono::milliseconds(10);
    constexpr int kPerSlice = kPerSecond / 100;
    constexpr auto kClickEvery = std::chrono::milliseconds(100);

    const nubric::test::TempDir folder;
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        nubric::test::PseudoTerminal board;
        folder.write("Nubric.ini", board.slavePath() + "\r\n");
        nubric::MainWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was never shown");
            std::filesystem::current_path(oldFolder);
            return;
        }
        auto* terminalBox = window.findChild<QPlainTextEdit*>(QStringLiteral("Text8"));
        QTest::mouseClick(terminalBox->viewport(), Qt::LeftButton);
        window.openPlot();
        QCoreApplication::processEvents();

        // Clicks come from another thread on a fixed beat, as a user's do:
        // one that falls into a busy moment of the window waits for it.
        auto* button = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        std::mutex clicksMutex;
        std::vector<Clock::time_point> pressedAt;
        std::vector<double> clickMs;
        // Connected after the window's own slot: it runs once the line is stored.
        QObject::connect(button, &QPushButton::clicked, button, [&] {
            const std::lock_guard lock(clicksMutex);
            if (clickMs.size() < pressedAt.size())
                clickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressedAt[clickMs.size()]).count());
        });
        const QPointF inside(button->width() / 2.0, button->height() / 2.0);
        const QPointF outside = button->mapToGlobal(inside);

        const double rssBefore = residentMiB();
        std::atomic<long> sent{0};
        std::atomic<bool> done{false};
        double writeSeconds = 0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            std::thread writer([&] {
                for (long slice = 0; slice < kSeconds * 100; ++slice) {
                    std::string text;
                    for (int i = 0; i < kPerSlice; ++i)
                        text += std::to_string(static_cast<long>(sample(slice * kPerSlice + i))) + "\r";
                    board.write(text);
                    sent += kPerSlice;
                    std::this_thread::sleep_until(start + kSlice * (slice + 1));
                }
                writeSeconds = std::chrono::duration<double>(Clock::now() - start).count();
                done = true;
            });
            std::thread clicker([&] {
                for (Clock::time_point next = start + kClickEvery; !done; next += kClickEvery) {
                    std::this_thread::sleep_until(next);
                    {
                        const std::lock_guard lock(clicksMutex);
                        pressedAt.push_back(Clock::now());
                    }
                    // The events are made on the window's thread: input events may
                    // not be made on another.
                    QMetaObject::invokeMethod(
                        button,
                        [button, inside, outside] {
                            QMouseEvent press(QEvent::MouseButtonPress, inside, outside, Qt::LeftButton,
                                              Qt::LeftButton, Qt::NoModifier);
                            QMouseEvent release(QEvent::MouseButtonRelease, inside, outside, Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier);
                            QCoreApplication::sendEvent(button, &press);
                            QCoreApplication::sendEvent(button, &release);
                        },
                        Qt::QueuedConnection);
                }
            });
            Clock::time_point drainUntil = Clock::time_point::max();
            while (Clock::now() < drainUntil) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (done && drainUntil == Clock::time_point::max())
                    drainUntil = Clock::now() + std::chrono::seconds(5);
                if (done && window.points().received() >= static_cast<std::uint64_t>(sent.load()))
                    break;
            }
            writer.join();
            clicker.join();
            QCoreApplication::processEvents();
        }
        state.counters["sent"] = static_cast<double>(sent.load());
        state.counters["plotted"] = static_cast<double>(window.points().received());
        state.counters["write_s"] = writeSeconds;
        state.counters["clicks"] = static_cast<double>(clickMs.size());
        state.counters["click_median_ms"] = percentile(clickMs, 0.5);
        state.counters["click_p90_ms"] = percentile(clickMs, 0.9);
        state.counters["click_max_ms"] = percentile(clickMs, 1.0);
        state.counters["rss_before_MiB"] = rssBefore;
        state.counters["rss_after_MiB"] = residentMiB();
        state.counters["box_skipped_numbers"] = static_cast<double>(window.terminal().skippedNumbers());
    }
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_BoardAt10000NumbersPerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[])
{
    return nubric::bench::runWindowBenchmarks(argc, argv);
}

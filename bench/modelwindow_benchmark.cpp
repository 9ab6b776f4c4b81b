// The board model window running an endless loop as fast as it goes for
// 10 s: the time from a click on an input switch to its effect, how often
// the panel was redrawn and the shortest time between two redraws, and the
// memory before and after. Figures only, nothing asserted.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "windowbenchmarkmain.h"
#include "session/modelrunner.h"
#include "support/tempdir.h"
#include "window/boardmodelwindow.h"
#include "window/mainwindow.h"

namespace {

using nubric::bench::percentile;
using Clock = std::chrono::steady_clock;

constexpr int kSeconds = 10;
// At this beat the clicker presses about 103 times in the 10 s run (10000 / 97 ≈ 103.1); the click
// counters show how many were answered.
constexpr auto kClickEvery = std::chrono::milliseconds(97);

// Reads the VmRSS field of /proc/self/status, which is in KiB, so "VmRSS: 51200 kB" gives 50.0;
// returns 0 if the file or the field is missing.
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

void BM_ModelWindowAtFullSpeed(benchmark::State& state)
{
    // The program is opened by a relative name, so the working folder moves to the temporary one
    // and is put back at the end.
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    nubric::test::TempDir folder;
    std::filesystem::current_path(folder.path());
    {
        // Written in its own block so the stream is flushed and closed before the window opens the
        // file.
        std::ofstream("loop.nubr", std::ios::binary) << "0x09FF  Pdir = 255\r\n"
                                                        "              L1:\r\n"
                                                        "0x2800  A = A + 1 \r\n"
                                                        "0x4500  Pout = A \r\n"
                                                        "0x4300  PWM1 = A \r\n"
                                                        "0x2001  Goto L1:\r\n";
    }
    {
        // The window lives in an inner block so it is destroyed before the old working folder is
        // restored.
        nubric::MainWindow window;
        window.show();
        window.openProgramNamed(QStringLiteral("loop.nubr"));
        window.openBoardModel();
        nubric::BoardModelWindow& model = *window.boardModelWindow();
        nubric::ModelRunner& runner = *window.modelRunner();
        model.findChild<QComboBox*>(QStringLiteral("ModelSpeed"))->setCurrentIndex(3);
        // Lets the shown window and the speed change settle before anything is measured.
        QCoreApplication::processEvents();

        // Clicks come from another thread on a fixed beat, as a user's do.
        auto* pin = model.findChild<QCheckBox*>(QStringLiteral("ModelPin0"));
        // Guards pressedAt, which the clicker thread appends to, and clickMs, which the GUI thread
        // fills from it.
        std::mutex clicksMutex;
        std::vector<Clock::time_point> pressedAt;
        std::vector<double> clickMs;
        QObject::connect(pin, &QCheckBox::toggled, pin, [&] {
            const std::lock_guard lock(clicksMutex);
            // Pairs the n-th toggle with the n-th press: with three presses and two latencies
            // recorded, the new latency is measured from pressedAt[2].
            if (clickMs.size() < pressedAt.size())
                clickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressedAt[clickMs.size()]).count());
        });
        std::vector<Clock::time_point> drawn;
        // Counts every change the runner announces; gaps between consecutive entries give the
        // shortest redraw interval below.
        QObject::connect(&runner, &nubric::ModelRunner::changed, &runner, [&] { drawn.push_back(Clock::now()); });
        // The mouse events need the point both local to the check box and in global coordinates.
        const QPointF inside(pin->width() / 2.0, pin->height() / 2.0);
        const QPointF outside = pin->mapToGlobal(inside);

        const double rssBefore = residentMiB();
        std::uint64_t steps = 0;
        const int redrawsBefore = model.redraws();
        for (auto _ : state) {
            // With one iteration the loop is started once; steps keeps the count of that run only.
            QAction* run = model.findChild<QAction*>(QStringLiteral("ModelRunAction"));
            run->trigger();
            const Clock::time_point start = Clock::now();
            std::atomic<bool> done{false};
            std::thread clicker([&] {
                // Sleeps until fixed instants start + k·97 ms, so slow wake-ups do not push later
                // clicks back.
                for (Clock::time_point next = start + kClickEvery; !done; next += kClickEvery) {
                    std::this_thread::sleep_until(next);
                    {
                        const std::lock_guard lock(clicksMutex);
                        // Stamped before the click is queued, so the latency includes the wait in
                        // the GUI thread's event queue.
                        pressedAt.push_back(Clock::now());
                    }
                    // Queued so the press and release are delivered on the GUI thread that owns
                    // the check box.
                    QMetaObject::invokeMethod(
                        pin,
                        [pin, inside, outside] {
                            QMouseEvent press(QEvent::MouseButtonPress, inside, outside, Qt::LeftButton,
                                              Qt::LeftButton, Qt::NoModifier);
                            QMouseEvent release(QEvent::MouseButtonRelease, inside, outside, Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier);
                            QCoreApplication::sendEvent(pin, &press);
                            QCoreApplication::sendEvent(pin, &release);
                        },
                        Qt::QueuedConnection);
                }
            });
            while (Clock::now() < start + std::chrono::seconds(kSeconds))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            done = true;
            clicker.join();
            // Delivers clicks the clicker queued before it stopped, so their toggles are still
            // measured.
            QCoreApplication::processEvents();
            runner.pause();
            steps = runner.model().state().steps;
        }
        std::vector<double> gaps;
        for (std::size_t i = 1; i < drawn.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(drawn[i] - drawn[i - 1]).count());
        state.counters["instructions_M"] = static_cast<double>(steps) / 1e6;
        state.counters["clicks"] = static_cast<double>(clickMs.size());
        state.counters["click_median_ms"] = percentile(clickMs, 0.5);
        // percentile with fraction 1.0 picks the last sorted value, the largest latency; 0.0 below
        // picks the smallest gap.
        state.counters["click_max_ms"] = percentile(clickMs, 1.0);
        // Redraws the panel counted itself, against the changes the runner announced, both divided
        // over the 10 s run.
        state.counters["redraws_per_s"] = static_cast<double>(model.redraws() - redrawsBefore) / kSeconds;
        state.counters["announced_per_s"] = static_cast<double>(drawn.size()) / kSeconds;
        state.counters["shortest_gap_ms"] = percentile(gaps, 0.0);
        state.counters["rss_before_MiB"] = rssBefore;
        state.counters["rss_after_MiB"] = residentMiB();
    }
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_ModelWindowAtFullSpeed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[])
{
    return nubric::bench::runWindowBenchmarks(argc, argv);
}

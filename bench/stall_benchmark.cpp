// The window while its board takes nothing (a pseudo-terminal whose board
// end reads nothing): a click that connects, a typed answer, and closing the
// window while a send waits for the board. For each, how long the window's
// event loop took to answer, asked every 2 ms from another thread (the worst
// answer over the action and the 200 ms after it), and how long the close
// itself held the window. Printed as the median and the worst of 20 rounds,
// each with a window and a board of its own. Figures only.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "figures.h"
#include "files/programfile.h"
#include "support/loopprobe.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"
#include "window/mainwindow.h"
#include "windowbenchmarkmain.h"

namespace {

using nubric::bench::median;
using nubric::bench::milliseconds;
using nubric::bench::percentile;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 20;
constexpr auto kAfter = std::chrono::milliseconds(200);
constexpr auto kAskEvery = std::chrono::milliseconds(2);

// The worst answer of the window's loop over the call and the time after it.
template <class Action>
double worstAnswerOver(Action action)
{
    const nubric::test::LoopProbe probe(kAskEvery);
    action();
    QTest::qWait(static_cast<int>(kAfter.count()));
    return probe.worst();
}

void BM_WindowWhileTheBoardTakesNothing(benchmark::State& state)
{
    const nubric::test::TempDir folder;
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    folder.write("long.nubr", nubric::programFileText(std::vector<std::string>(255, "0x0101  A = 1")));
    std::vector<double> connectMs;
    std::vector<double> answerMs;
    std::vector<double> closeMs;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            nubric::test::PseudoTerminal board;
            board.stopTaking();
            folder.write("Nubric.ini", board.slavePath() + "\r\n");
            auto window = std::make_unique<nubric::MainWindow>();
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get())) {
                state.SkipWithError("the window was never shown");
                break;
            }
            auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("Text8"));
            connectMs.push_back(worstAnswerOver([&] { QTest::mouseClick(box->viewport(), Qt::LeftButton); }));
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("5"));
            answerMs.push_back(worstAnswerOver([&] { QTest::keyClick(box, Qt::Key_Return); }));

            window->findChild<QLineEdit*>(QStringLiteral("Text9"))->setText(QStringLiteral("long"));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command63")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command60")), Qt::LeftButton);
            QTest::qWait(300);  // the send waits for the board by now
            const Clock::time_point closing = Clock::now();
            window->close();
            window.reset();
            closeMs.push_back(milliseconds(Clock::now() - closing));
        }
    }
    state.counters["connect_median_ms"] = median(connectMs);
    state.counters["connect_worst_ms"] = percentile(connectMs, 1.0);
    state.counters["answer_median_ms"] = median(answerMs);
    state.counters["answer_worst_ms"] = percentile(answerMs, 1.0);
    state.counters["close_median_ms"] = median(closeMs);
    state.counters["close_worst_ms"] = percentile(closeMs, 1.0);
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_WindowWhileTheBoardTakesNothing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[])
{
    return nubric::bench::runWindowBenchmarks(argc, argv);
}

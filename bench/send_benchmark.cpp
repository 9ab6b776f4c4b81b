// The window while a program goes out: 255 code words to a pseudo-terminal
// board, and meanwhile a click on an instruction button, timed from the press
// until the program list shows the new line. Printed as the median and the
// worst of 20 sends, with how long each send took.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "files/programfile.h"
#include "session/boardsession.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"
#include "window/mainwindow.h"
#include "windowbenchmarkmain.h"

namespace {

using nubric::bench::median;
using nubric::bench::milliseconds;
using nubric::bench::percentile;
using Clock = std::chrono::steady_clock;

constexpr int kSends = 20;
constexpr int kCodeWords = 255;
// Into the send: past the open's pause, with most code words still to go.
constexpr auto kClickAfter = std::chrono::milliseconds(200);

void pressAndRelease(QPushButton* button)
{
    const QPointF inside(button->width() / 2.0, button->height() / 2.0);
    const QPointF outside = button->mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, outside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, outside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
}

void BM_ClickWhileSending(benchmark::State& state)
{
    const nubric::test::TempDir folder;
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        nubric::test::PseudoTerminal board;
        folder.write("Nubric.ini", board.slavePath() + "\r\n");
        folder.write("long.nubr", nubric::programFileText(std::vector<std::string>(kCodeWords, "0x0101  A = 1")));
        nubric::MainWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was never shown");
            std::filesystem::current_path(oldFolder);
            return;
        }
        auto* fileName = window.findChild<QLineEdit*>(QStringLiteral("Text9"));
        auto* open = window.findChild<QPushButton*>(QStringLiteral("Command63"));
        auto* run = window.findChild<QPushButton*>(QStringLiteral("Command60"));
        auto* instruction = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        const QAbstractItemModel* list = window.findChild<QAbstractItemView*>(QStringLiteral("List1"))->model();

        std::string expected = "p " + std::to_string(kCodeWords);
        for (int i = 0; i < kCodeWords; ++i)
            expected += " 257";
        std::vector<double> clickMs;
        std::vector<double> sendMs;
        int wrongStreams = 0;
        for (auto _ : state) {
            for (int send = 0; send < kSends; ++send) {
                fileName->setText(QStringLiteral("long"));
                // The click of the last round is not kept: Open asks about it, and Discard goes.
                QTimer::singleShot(0, &window, [] {
                    if (auto* asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        asked->button(QMessageBox::Discard)->click();
                });
                QTest::mouseClick(open, Qt::LeftButton);
                const int rowsBefore = list->rowCount();
                std::string received;
                std::thread reader([&] { received = board.read(expected.size(), std::chrono::seconds(10)); });

                const Clock::time_point sendStart = Clock::now();
                QTest::mouseClick(run, Qt::LeftButton);
                // The press comes from the window's own loop, as a user's would:
                // a loop held by the send would hold it as well.
                std::atomic<bool> pressed{false};
                Clock::time_point pressedAt;
                QTimer::singleShot(kClickAfter, instruction, [&] {
                    pressedAt = Clock::now();
                    pressAndRelease(instruction);
                    pressed = true;
                });
                Clock::time_point shownAt{};
                while (window.session().sending() || !pressed) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                    if (pressed && shownAt == Clock::time_point{} && list->rowCount() > rowsBefore)
                        shownAt = Clock::now();
                }
                const Clock::time_point sendEnd = Clock::now();
                if (shownAt == Clock::time_point{} && list->rowCount() > rowsBefore)
                    shownAt = Clock::now();
                reader.join();
                wrongStreams += received == expected ? 0 : 1;
                clickMs.push_back(milliseconds(shownAt - pressedAt));
                sendMs.push_back(milliseconds(sendEnd - sendStart));
            }
        }
        state.counters["sends"] = static_cast<double>(sendMs.size());
        state.counters["click_median_ms"] = median(clickMs);
        state.counters["click_worst_ms"] = percentile(clickMs, 1.0);
        state.counters["send_median_ms"] = median(sendMs);
        state.counters["wrong_streams"] = wrongStreams;
    }
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_ClickWhileSending)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[])
{
    return nubric::bench::runWindowBenchmarks(argc, argv);
}

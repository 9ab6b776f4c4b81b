// How close the download and DELAY come to the pauses the board asks for.
// Run: build/bench/link_bench
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/hextext.h"
#include "figures.h"
#include "link/programsend.h"
#include "port/qtserialport.h"
#include "support/pseudoterminal.h"

using namespace nubric;

namespace {

using nubric::bench::percentile;

constexpr int kCodeWords = 255;
// The pauses alone: DELAY(100) before the open, DELAY(2) before every code word.
constexpr double kPausesSeconds = (100.0 + kCodeWords * 2.0) / 1000.0;

Editor programOf(int codeWords)
{
    std::vector<std::string> lines;
    for (int i = 0; i < codeWords; ++i) {
        const std::string digits = hexText(static_cast<std::uint64_t>(0x0100 + i), 4);
        lines.push_back("0x" + digits + "  A = x");
    }
    Editor editor;
    BoxTexts boxes;
    editor.load(std::move(lines), boxes);
    return editor;
}

// A download of 255 code words against a pseudo-terminal, as the window and
// the command line send (ProgramSend), as a ratio to the pauses it must make
// (target at most 1.1).
void downloadOf255CodeWords(benchmark::State& state)
{
    test::ensureCoreApplication();
    test::PseudoTerminal board;
    SerialSettings line;
    line.device = board.slavePath();
    const DownloadPlan plan = planDownload(Destination::Run, programOf(kCodeWords));

    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ProgramSend send(plan, line);
        send.start();
        send.wait(std::chrono::minutes(1));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const std::string stream = board.readAll();
        if (!stream.starts_with("p 255 256 257")) {
            const std::optional<PortError>& failure = send.failure();
            state.SkipWithError(("download failed: " + (failure ? portErrorText(*failure) : stream)).c_str());
            break;
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0)
        state.counters["ratio"] = seconds / runs / kPausesSeconds;
}
BENCHMARK(downloadOf255CodeWords)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// How far DELAY(2) overshoots, in microseconds: median and 99th percentile.
void delayOf2Milliseconds(benchmark::State& state)
{
    QtSerialPort port;
    port.initTiming();
    std::vector<double> overshoot;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        port.delay(2);
        const auto slept = std::chrono::steady_clock::now() - start;
        overshoot.push_back(std::chrono::duration<double, std::micro>(slept).count() - 2000.0);
    }
    if (overshoot.empty())
        return;
    state.counters["median_us"] = percentile(overshoot, 0.5);
    state.counters["p99_us"] = percentile(overshoot, 0.99);
}
BENCHMARK(delayOf2Milliseconds)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// A board on another computer, here through ser2net on 127.0.0.1 bridging to a
// pseudo-terminal: a send of 255 code words against the same send to a local
// pseudo-terminal, and how soon a number the board prints reaches the reader.
// Run: build-bench/bench/network_bench
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include "board/downloadplan.h"
#include "common/hextext.h"
#include "figures.h"
#include "link/programsender.h"
#include "port/networkport.h"
#include "port/qtserialport.h"
#include "support/pseudoterminal.h"
#include "support/ser2netserver.h"

using namespace nubric;
using namespace std::chrono_literals;
using test::Ser2netServer;

namespace {

using bench::median;
using bench::milliseconds;

constexpr int kCodeWords = 255;
constexpr int kSends = 5;
// A character on the board's line: start, eight data bits and two stop bits at 9600 baud.
constexpr double kCharacterMilliseconds = 11 * 1000.0 / 9600;

DownloadPlan planOf(int codeWords)
{
    std::vector<std::string> lines;
    for (int i = 0; i < codeWords; ++i)
        lines.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = x");
    Editor editor;
    BoxTexts boxes;
    editor.load(std::move(lines), boxes);
    return planDownload(Destination::Run, editor);
}

// What a send must take on a board's own line: the pause before the open,
// then each code word on the line and the pause before it.
double linePacedMilliseconds(const DownloadPlan& plan)
{
    double total = 100 + static_cast<double>(plan.command.size()) * kCharacterMilliseconds;
    for (const int code : plan.codeWords)
        total += kCodeGapMilliseconds + static_cast<double>(std::to_string(code).size() + 1) * kCharacterMilliseconds;
    return total;
}

// The median of kSends sends of the plan to the device through a port of that kind.
template <class Port>
double sendMilliseconds(const std::string& device, const DownloadPlan& plan, test::PseudoTerminal& board)
{
    std::vector<double> times;
    for (int i = 0; i < kSends; ++i) {
        Port port;
        port.initTiming();
        const auto start = std::chrono::steady_clock::now();
        const PortResult<void> sent = sendProgram(port, SerialSettings{device}, plan);
        port.close();
        times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        if (!sent || !board.readAll().starts_with("p 255 256 257"))
            return -1;
        // The server lets the board go a moment after the connection ends.
        std::this_thread::sleep_for(50ms);
    }
    return median(times);
}

void sendOf255CodeWords(benchmark::State& state)
{
    test::ensureCoreApplication();
    const DownloadPlan plan = planOf(kCodeWords);
    test::PseudoTerminal local;
    test::PseudoTerminal remote;
    test::PseudoTerminal plainRemote;
    Ser2netServer server({{remote.slavePath(), Ser2netServer::Kind::Rfc2217},
                          {plainRemote.slavePath(), Ser2netServer::Kind::Raw}});
    for (auto _ : state) {
        const double pty = sendMilliseconds<QtSerialPort>(local.slavePath(), plan, local);
        const double rfc2217 = sendMilliseconds<NetworkPort>(server.name(0), plan, remote);
        const double plain = sendMilliseconds<NetworkPort>(server.name(1), plan, plainRemote);
        if (pty < 0 || rfc2217 < 0 || plain < 0) {
            state.SkipWithError("a send failed");
            break;
        }
        const double paced = linePacedMilliseconds(plan);
        state.counters["pty_ms"] = pty;
        state.counters["rfc2217_ms"] = rfc2217;
        state.counters["socket_ms"] = plain;
        state.counters["line_paced_ms"] = paced;
        // A pseudo-terminal takes each code word at once; a board's line, and
        // so a port on another computer, takes its time.
        state.counters["rfc2217_to_pty"] = rfc2217 / pty;
        state.counters["rfc2217_to_line_paced"] = rfc2217 / paced;
        state.counters["socket_to_line_paced"] = plain / paced;
    }
}
BENCHMARK(sendOf255CodeWords)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the board's carriage return to the number whole at the reader told of
// arrivals by its event loop, as the terminal is: median and worst of 200.
template <class Port>
std::vector<double> printLatencies(const std::string& device, test::PseudoTerminal& board)
{
    Port port;
    port.initTiming();
    std::vector<double> latencies;
    if (!port.open(SerialSettings{device}))
        return latencies;
    std::string heard;
    std::chrono::steady_clock::time_point whole;
    port.setArrivalListener([&] {
        while (port.bytesWaiting() > 0)
            heard.push_back(static_cast<char>(port.readByte()));
        if (heard.ends_with('\r') && whole == std::chrono::steady_clock::time_point())
            whole = std::chrono::steady_clock::now();
    });
    for (int i = 0; i < 200; ++i) {
        heard.clear();
        whole = {};
        const auto printed = std::chrono::steady_clock::now();
        board.write("123\r");
        while (whole == std::chrono::steady_clock::time_point()
               && std::chrono::steady_clock::now() - printed < 1s)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (whole == std::chrono::steady_clock::time_point())
            return {};
        latencies.push_back(milliseconds(whole - printed));
        // A board prints a number every so often, not all at once.
        const auto pause = std::chrono::steady_clock::now() + 10ms;
        while (std::chrono::steady_clock::now() < pause)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    port.setArrivalListener({});
    return latencies;
}

void printedNumberToTheReader(benchmark::State& state)
{
    test::ensureCoreApplication();
    test::PseudoTerminal local;
    test::PseudoTerminal remote;
    Ser2netServer server({{remote.slavePath(), Ser2netServer::Kind::Rfc2217}});
    for (auto _ : state) {
        const std::vector<double> pty = printLatencies<QtSerialPort>(local.slavePath(), local);
        const std::vector<double> rfc2217 = printLatencies<NetworkPort>(server.name(0), remote);
        if (pty.empty() || rfc2217.empty()) {
            state.SkipWithError("a number did not come");
            break;
        }
        state.counters["pty_median_ms"] = median(pty);
        state.counters["pty_worst_ms"] = bench::percentile(pty, 1.0);
        state.counters["rfc2217_median_ms"] = median(rfc2217);
        state.counters["rfc2217_worst_ms"] = bench::percentile(rfc2217, 1.0);
    }
}
BENCHMARK(printedNumberToTheReader)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

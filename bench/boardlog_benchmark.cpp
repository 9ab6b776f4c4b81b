// The board log at its bound of 100,000 lines:
// - appending 10,000 lines into a full log, as a board printing 10,000 lines
//   a second hands them over in one second ("ten_thousand_ms": the window's
//   share of that second; the target leaves a click answered within 50 ms);
// - counting the matches and finding the next one over all 100,000 lines
//   ("count_ms", "next_ms", target under 50 ms);
// - the resident memory the full log takes ("resident_mib").
// Run: build/bench/boardlog_bench. Figures are medians; nothing passes or fails.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include "figures.h"
#include "session/boardlog.h"

using namespace nubric;

namespace {

using bench::median;
using bench::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLines = BoardLog::kDefaultCapacity;
constexpr int kBurst = 10'000;

// Resident memory of this process, in MiB.
double residentMib()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

LogEntry line(std::size_t i, const QDateTime& start)
{
    return LogEntry{LogKind::Printed, static_cast<double>(i) * 0.0001, start.addMSecs(static_cast<qint64>(i / 10)),
                    std::to_string(i % 1024)};
}

void fill(BoardLog& log, std::size_t count, const QDateTime& start)
{
    for (std::size_t i = 0; i < count; ++i)
        log.append(line(i, start));
}

void BM_AppendTenThousandToAFullLog(benchmark::State& state)
{
    const QDateTime start = QDateTime::currentDateTime();
    const double before = residentMib();
    BoardLog log;
    fill(log, kLines, start);
    const double full = residentMib();
    std::vector<double> bursts;
    std::size_t next = kLines;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < kBurst; ++i)
            log.append(line(next++, start));
        const double elapsed = milliseconds(Clock::now() - begin);
        bursts.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000);
    }
    state.counters["ten_thousand_ms"] = median(bursts);
    state.counters["resident_mib"] = full - before;
}
BENCHMARK(BM_AppendTenThousandToAFullLog)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchAFullLog(benchmark::State& state)
{
    BoardLog log;
    fill(log, kLines, QDateTime::currentDateTime());
    // One line alone holds it, the newest: a search from the oldest reads all.
    log.append(LogEntry{LogKind::Event, 0, {}, "/dev/ttyUSB0: the board is back"});
    std::vector<double> counts;
    std::vector<double> nexts;
    for (auto _ : state) {
        Clock::time_point begin = Clock::now();
        benchmark::DoNotOptimize(log.matchCount("Back"));
        counts.push_back(milliseconds(Clock::now() - begin));
        begin = Clock::now();
        benchmark::DoNotOptimize(log.next("Back"));
        nexts.push_back(milliseconds(Clock::now() - begin));
        state.SetIterationTime((counts.back() + nexts.back()) / 1000);
    }
    state.counters["count_ms"] = median(counts);
    state.counters["next_ms"] = median(nexts);
}
BENCHMARK(BM_SearchAFullLog)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What a right-click on the terminal box and a diagnosed port failure cost:
// the port list is read each time the menu opens, the facts each time a port
// fails, never in the background.
// Run: build/bench/ports_bench
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "port/portdiagnosis.h"
#include "port/portlister.h"
#include "port/sysfsportlister.h"
#include "port/systemportfacts.h"
#include "support/pseudoterminal.h"

using namespace nubric;

namespace {

double processCount()
{
    double count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            ++count;
    }
    return count;
}

// The list the Port submenu shows and the command line prints, read by the
// lister given: the serial port library through libudev (how the submenu read
// it until it read sysfs itself), or sysfs and udev's database.
template <class Lister>
void listPortsWith(benchmark::State& state)
{
    const Lister lister;
    std::size_t ports = 0;
    for (auto _ : state) {
        const std::vector<PortInfo> present = likelyBoardsFirst(lister.ports());
        ports = present.size();
        benchmark::DoNotOptimize(present.data());
    }
    state.counters["ports"] = static_cast<double>(ports);
}
void listThePortsPresent(benchmark::State& state) { listPortsWith<QtPortLister>(state); }
void listThePortsPresentFromSysfs(benchmark::State& state) { listPortsWith<SysfsPortLister>(state); }
BENCHMARK(listThePortsPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(listThePortsPresentFromSysfs)->Unit(benchmark::kMillisecond);

// The look through every program's open files for the holders of a device.
void findTheHoldersOfADevice(benchmark::State& state)
{
    test::PseudoTerminal board;
    const SystemPortFacts facts;
    for (auto _ : state)
        benchmark::DoNotOptimize(facts.holders(board.slavePath()).programs.size());
    state.counters["processes"] = processCount();
}
BENCHMARK(findTheHoldersOfADevice)->Unit(benchmark::kMillisecond);

// Whole diagnoses, as the box's tooltip gets them.
void diagnoseAPortHeldByAnotherProgram(benchmark::State& state)
{
    test::PseudoTerminal board;
    const SystemPortFacts facts;
    const PortError busy{PortErrorKind::Busy, board.slavePath()};
    for (auto _ : state)
        benchmark::DoNotOptimize(portDiagnosis(busy, facts).size());
}
BENCHMARK(diagnoseAPortHeldByAnotherProgram)->Unit(benchmark::kMillisecond);

void diagnoseAMissingPort(benchmark::State& state)
{
    const SystemPortFacts facts;
    const PortError missing{PortErrorKind::NoSuchPort, "/dev/ttyUSB9"};
    for (auto _ : state)
        benchmark::DoNotOptimize(portDiagnosis(missing, facts).size());
}
BENCHMARK(diagnoseAMissingPort)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

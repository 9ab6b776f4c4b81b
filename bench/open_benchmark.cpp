// Opening a program file: the cost should grow about linearly with its length.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/editor.h"

#include "files/programfile.h"

using namespace nubric;

namespace {

// A program of the given length: labels, jumps back to them, plain instructions.
std::filesystem::path writeProgram(long lines)
{
    std::vector<std::string> program;
    for (long i = 0; i < lines; ++i) {
        switch (i % 4) {
        case 0: program.push_back("              L" + std::to_string(1 + (i / 4) % 90) + ":"); break;
        case 1: program.push_back("0x0101  A = 1\n\r"); break;
        case 2: program.push_back("0x4A00  Nop "); break;
        default: program.push_back("0x2000  Goto L" + std::to_string(1 + (i / 4) % 90) + ":"); break;
        }
    }
    const auto path = std::filesystem::temp_directory_path()
        / ("nubric-open-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines) + ".nubr");
    if (!saveProgram(path, program))
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

void BM_OpenProgram(benchmark::State& state)
{
    const auto path = writeProgram(state.range(0));
    for (auto _ : state) {
        Editor editor;
        BoxTexts boxes;
        FileResult<std::vector<std::string>> read = readProgram(path);
        if (read)
            editor.load(std::move(read).value(), boxes);
        benchmark::DoNotOptimize(editor.list().count());
    }
    state.SetComplexityN(state.range(0));
    // Time per line: about the same at every length when the cost grows linearly.
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_OpenProgram)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

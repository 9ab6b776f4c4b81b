// The board model headless: instructions a second on tight counting loops,
// beside a plain C++ loop doing the same arithmetic (the floor any
// interpreter stands on). Figures only; the aim is 100 million a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "board/downloadplan.h"
#include "common/numtext.h"
#include "editor/commandtable.h"
#include "model/boardmodel.h"

using namespace nubric;

namespace {

constexpr std::uint64_t kSteps = 100'000'000;

std::uint16_t word(Op op, std::uint8_t operand = 0)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(op) << 8U | operand);
}

void load(BoardModel& model, const std::vector<std::uint16_t>& words)
{
    DownloadPlan plan;
    // Appended in turn: "p" + a temporary trips a false overlap warning in GCC 12.
    plan.command = "p";
    plan.command += numText(static_cast<long long>(words.size()));
    plan.codeWords.assign(words.begin(), words.end());
    model.receive(streamText(plan));
    model.lineQuiet();
}

void runLoop(benchmark::State& state, const std::vector<std::uint16_t>& words)
{
    BoardModel model;
    load(model, words);
    for (auto _ : state) {
        const Halt halt = model.run({.steps = kSteps});
        benchmark::DoNotOptimize(halt);
        if (halt != Halt::StepLimit)
            state.SkipWithError("the loop did not run its steps");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSteps));
    state.counters["instructions_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSteps), benchmark::Counter::kIsRate);
}

// L1: A = A + 1, Goto L1.
void BM_ModelIncrementAndGoto(benchmark::State& state)
{
    runLoop(state, {word(Op::Increment), word(Op::Goto, 0)});
}

// C counts down under a Nop, D counts the rounds: C*Goto and D*Goto as a nested loop.
void BM_ModelCountDownLoops(benchmark::State& state)
{
    runLoop(state, {word(Op::Nop), word(Op::CGoto, 0), word(Op::DGoto, 0), word(Op::Goto, 0)});
}

// The floor: A = A + 1 and a jump back, two instructions a round, in plain C++.
void BM_PlainIncrementLoop(benchmark::State& state)
{
    for (auto _ : state) {
        std::uint8_t a = 0;
        for (std::uint64_t round = 0; round < kSteps / 2; ++round) {
            a = static_cast<std::uint8_t>(a + 1U);
            benchmark::DoNotOptimize(a);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSteps));
    state.counters["instructions_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSteps), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ModelIncrementAndGoto)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ModelCountDownLoops)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainIncrementLoop)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();

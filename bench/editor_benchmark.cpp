// One button click (store and resolve) on a short and a long program, without
// and with undo recording; and undoing and redoing one step of a long program.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "figures.h"
#include "longprogram.h"

using namespace nubric;

namespace {

// Recording off: the click as it was before the editor kept a history.
constexpr std::size_t kNoHistory = 0;

void BM_ClickOnProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    const bool recording = state.range(1) != 0;
    Editor editor(recording ? History::kDefaultLimit : kNoHistory);
    BoxTexts boxes;
    editor.load(bench::longProgram(lines), boxes);
    const Command& jump = command(Op::Goto);
    boxes.set(jump.box, "5");
    const std::size_t middle = lines / 2 + 1;
    for (auto _ : state) {
        // Overwriting keeps the program's length, so every click costs the
        // same; with recording, the history is full after the first thousand
        // and drops its oldest step on every click.
        editor.select(middle);
        editor.click(jump, boxes);
        benchmark::DoNotOptimize(editor.list().line(middle).data());
    }
}

// Undoing one step and redoing it (see Undone). The pair is timed, so that
// no untimed set-up dwarfs what is measured; one undo takes at most that long.
void BM_UndoRedoOnProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    Editor editor;
    BoxTexts boxes;
    editor.load(bench::longProgram(lines), boxes);
    bench::takeStep(editor, static_cast<bench::Undone>(state.range(1)), lines, boxes);
    for (auto _ : state) {
        editor.undo(boxes);
        editor.redo(boxes);
        benchmark::DoNotOptimize(editor.list().lines().data());
    }
}

}  // namespace

BENCHMARK(BM_ClickOnProgram)
    ->ArgNames({"lines", "recording"})
    ->ComputeStatistics("min", bench::fastest)
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoOnProgram)
    ->ArgNames({"lines", "step"})
    ->ComputeStatistics("min", bench::fastest)
    ->Args({10000, static_cast<long>(bench::Undone::Overwrite)})
    ->Args({10000, static_cast<long>(bench::Undone::StoreIntoGap)})
    ->Args({10000, static_cast<long>(bench::Undone::New)})
    ->Unit(benchmark::kMicrosecond);

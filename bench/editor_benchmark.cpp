// One button click (store and resolve) on a short and a long program, without
// and with undo recording; and undoing and redoing one step of a long program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor.h"

using namespace nubric;

namespace {

// Recording off: the click as it was before the editor kept a history.
constexpr std::size_t kNoHistory = 0;

// A program of labels, jumps to them and plain instructions, one in four each.
std::vector<std::string> program(std::size_t lines)
{
    std::vector<std::string> program;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string label = std::to_string(1 + (i / 4) % 90);
        switch (i % 4) {
        case 0: program.push_back("              L" + label + ":"); break;
        case 1: program.push_back("0x0101  A = 1\n\r"); break;
        case 2: program.push_back("0x2000  Goto L" + label + ":"); break;
        default: program.push_back("0x4A00  Nop "); break;
        }
    }
    return program;
}

void BM_ClickOnProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    const bool recording = state.range(1) != 0;
    Editor editor(recording ? History::kDefaultLimit : kNoHistory);
    BoxTexts boxes;
    editor.load(program(lines), boxes);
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

enum class Undone { Overwrite, StoreIntoGap, New };

// Undoing one step and redoing it: an overwrite in the middle; a line stored
// into a gap at the top, which moves every label and so rewrites every jump;
// New. The pair is timed, so that no untimed set-up dwarfs what is measured;
// one undo takes at most that long.
void BM_UndoRedoOnProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    Editor editor;
    BoxTexts boxes;
    editor.load(program(lines), boxes);
    const Command& nop = command(Op::Nop);
    switch (static_cast<Undone>(state.range(1))) {
    case Undone::Overwrite:
        editor.select(lines / 2 + 1);
        editor.click(nop, boxes);
        break;
    case Undone::StoreIntoGap:
        editor.select(0);
        editor.insert();
        editor.click(nop, boxes);
        break;
    case Undone::New:
        editor.newProgram(boxes);
        break;
    }
    for (auto _ : state) {
        editor.undo(boxes);
        editor.redo(boxes);
        benchmark::DoNotOptimize(editor.list().lines().data());
    }
}

}  // namespace

// On a shared machine the fastest of several repetitions is the figure that
// others' work disturbs least: run with --benchmark_repetitions to see it.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_ClickOnProgram)
    ->ArgNames({"lines", "recording"})
    ->ComputeStatistics("min", fastest)
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoOnProgram)
    ->ArgNames({"lines", "step"})
    ->ComputeStatistics("min", fastest)
    ->Args({10000, static_cast<long>(Undone::Overwrite)})
    ->Args({10000, static_cast<long>(Undone::StoreIntoGap)})
    ->Args({10000, static_cast<long>(Undone::New)})
    ->Unit(benchmark::kMicrosecond);

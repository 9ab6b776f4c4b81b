// One button click (store and resolve) on a short and a long program.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/editor.h"

using namespace nubric;

namespace {

void BM_ClickOnProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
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
    Editor editor;
    BoxTexts boxes;
    editor.load(std::move(program), boxes);
    const Command& jump = command(Op::Goto);
    boxes.set(jump.box, "5");
    const std::size_t middle = lines / 2 + 1;
    for (auto _ : state) {
        // Overwriting keeps the program's length, so every click costs the same.
        editor.select(middle);
        editor.click(jump, boxes);
        benchmark::DoNotOptimize(editor.list().line(middle).data());
    }
}

}  // namespace

BENCHMARK(BM_ClickOnProgram)->Arg(256)->Arg(10000)->Unit(benchmark::kMicrosecond);

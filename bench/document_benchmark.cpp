// Editing a long program as the window does: through the program document,
// whose change stream the program list model turns into row signals for a
// shown list view. A click and an undo on 10,000 lines, and replacing a
// 1,000,000-line program, each beside the bare editor doing the same with no
// one listening. Figures only.
#include <benchmark/benchmark.h>

#include <QListView>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/programdocument.h"
#include "figures.h"
#include "longprogram.h"
#include "window/programlistmodel.h"
#include "windowbenchmarkmain.h"

using namespace nubric;

namespace {

enum class Through { Editor, Window };

// The document with the list the window shows it in, or the editor alone.
class Editing {
public:
    explicit Editing(Through through)
    {
        if (through == Through::Editor)
            return;
        m_model = std::make_unique<ProgramListModel>(m_document);
        m_view = std::make_unique<QListView>();
        m_view->setUniformItemSizes(true);
        m_view->setModel(m_model.get());
        m_view->resize(200, 300);
        m_view->show();
        QCoreApplication::processEvents();
        m_listening = true;
    }
    ~Editing() { m_view.reset(); }

    const std::vector<std::string>& lines() const { return m_document.lines(); }
    void load(std::vector<std::string> lines, BoxTexts& boxes)
    {
        if (m_listening)
            m_document.restore(std::move(lines), "", boxes);
        else
            m_editor.load(std::move(lines), boxes);
    }
    void select(std::size_t row) { m_listening ? m_document.select(row) : m_editor.select(row); }
    void insert() { m_listening ? m_document.insert() : m_editor.insert(); }
    void click(const Command& command, BoxTexts& boxes)
    {
        m_listening ? m_document.click(command, boxes) : m_editor.click(command, boxes);
    }
    void newProgram(BoxTexts& boxes) { m_listening ? m_document.newProgram(boxes) : m_editor.newProgram(boxes); }
    void undoRedo(BoxTexts& boxes)
    {
        if (m_listening) {
            m_document.undo(boxes);
            m_document.redo(boxes);
        } else {
            m_editor.undo(boxes);
            m_editor.redo(boxes);
        }
    }
    const Editor& editor() const { return m_listening ? m_document.editor() : m_editor; }

private:
    bool m_listening = false;
    Editor m_editor;
    ProgramDocument m_document;
    std::unique_ptr<ProgramListModel> m_model;
    std::unique_ptr<QListView> m_view;
};

void BM_ClickOnLongProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    Editing editing(static_cast<Through>(state.range(1)));
    BoxTexts boxes;
    editing.load(bench::longProgram(lines), boxes);
    const Command& jump = command(Op::Goto);
    boxes.set(jump.box, "5");
    const std::size_t middle = lines / 2 + 1;
    for (auto _ : state) {
        // An overwrite keeps the length, so every click costs the same.
        editing.select(middle);
        editing.click(jump, boxes);
        benchmark::DoNotOptimize(editing.editor().list().line(middle).data());
    }
}

// Undoing one step and redoing it, timed as a pair; one undo takes at most that long.
void BM_UndoRedoOnLongProgram(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    Editing editing(static_cast<Through>(state.range(2)));
    BoxTexts boxes;
    editing.load(bench::longProgram(lines), boxes);
    bench::takeStep(editing, static_cast<bench::Undone>(state.range(1)), lines, boxes);
    for (auto _ : state) {
        editing.undoRedo(boxes);
        benchmark::DoNotOptimize(editing.lines().data());
    }
}

// Putting a 1,000,000-line program in place of another, as Open does; the
// lines are made untimed.
void BM_ReplaceMillionLines(benchmark::State& state)
{
    constexpr std::size_t kLines = 1'000'000;
    Editing editing(static_cast<Through>(state.range(0)));
    BoxTexts boxes;
    editing.load(bench::longProgram(kLines), boxes);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = bench::longProgram(kLines);
        state.ResumeTiming();
        editing.load(std::move(lines), boxes);
        benchmark::DoNotOptimize(editing.lines().data());
    }
}

constexpr long kEditor = static_cast<long>(Through::Editor);
constexpr long kWindow = static_cast<long>(Through::Window);

}  // namespace

BENCHMARK(BM_ClickOnLongProgram)
    ->ArgNames({"lines", "window"})
    ->ComputeStatistics("min", bench::fastest)
    ->Args({10000, kEditor})
    ->Args({10000, kWindow})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoOnLongProgram)
    ->ArgNames({"lines", "step", "window"})
    ->ComputeStatistics("min", bench::fastest)
    ->Args({10000, static_cast<long>(bench::Undone::Overwrite), kEditor})
    ->Args({10000, static_cast<long>(bench::Undone::Overwrite), kWindow})
    ->Args({10000, static_cast<long>(bench::Undone::StoreIntoGap), kEditor})
    ->Args({10000, static_cast<long>(bench::Undone::StoreIntoGap), kWindow})
    ->Args({10000, static_cast<long>(bench::Undone::New), kEditor})
    ->Args({10000, static_cast<long>(bench::Undone::New), kWindow})
    ->Unit(benchmark::kMicrosecond);
// Each load keeps the program it replaces for undo: a few iterations only.
BENCHMARK(BM_ReplaceMillionLines)
    ->ArgNames({"window"})
    ->Arg(kEditor)
    ->Arg(kWindow)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    return nubric::bench::runWindowBenchmarks(argc, argv);
}

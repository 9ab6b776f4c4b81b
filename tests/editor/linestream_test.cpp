// The editor tells a listener every change it makes to the lines, on edits,
// undo and redo alike, before and after each.
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/linelistener.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::click;
using nubric::test::editorWith;
using Kind = LineEvent::Kind;
using Events = std::vector<LineEvent>;

namespace nubric {

// Lets gtest print a LineEvent by kind name and index in failure messages; gtest finds it because
// it sits in LineEvent's namespace. The names are looked up by the Kind's integer value, so their
// order has to match LineEvent::Kind.
void PrintTo(const LineEvent& event, std::ostream* out)
{
    const char* const kinds[] = {"Set", "Insert", "Remove", "ReplaceAll"};
    *out << kinds[static_cast<int>(event.kind)] << ' ' << event.index;
}

}  // namespace nubric

namespace {

// A label line, a jump to that label and a plain instruction: together they are enough for an edit
// to move a label and rewrite a jump.
const std::string kLabel1 = std::string(14, ' ') + "L1:";
const std::string kGotoL1 = "0x2000  Goto L1:";
const std::string kNop = "0x4A00  Nop ";

// Keeps a copy of the lines built only from what it is told, and checks that
// every change is announced while the lines are still as the copy has them.
class Mirror final : public LineListener {
public:
    // The copy starts from the editor's lines at construction, so it must be built after any
    // untold setup and before it is set as the editor's listener.
    explicit Mirror(const Editor& editor) : m_editor(editor), m_lines(editor.list().lines()) {}

    // Only one change may be pending at a time, and the editor must not have altered its lines
    // yet, so the copy still equals them.
    void linesChanging(const LineEvent& event) override
    {
        EXPECT_FALSE(m_pending) << "a change announced inside another";
        EXPECT_EQ(m_lines, lines()) << "the lines changed before they were announced";
        m_pending = event;
    }

    // The copy replays each event by reading the line now at event.index from the editor, so a Set
    // or Insert that names the wrong row copies the wrong line and the comparisons with the
    // editor's lines then fail.
    void linesChanged(const LineEvent& event) override
    {
        ASSERT_TRUE(m_pending) << "a change never announced";
        EXPECT_EQ(*m_pending, event);
        m_pending.reset();
        m_events.push_back(event);
        // Computed for every kind; ReplaceAll is told with index 0 and does not use it.
        const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(event.index);
        switch (event.kind) {
        case Kind::Set: m_lines.at(event.index) = lines().at(event.index); break;
        case Kind::Insert: m_lines.insert(at, lines().at(event.index)); break;
        case Kind::Remove: m_lines.erase(at); break;
        case Kind::ReplaceAll: m_lines = lines(); break;
        }
    }

    const std::vector<std::string>& mirrored() const { return m_lines; }
    // Hands over the events told so far and starts a fresh list, so each case sees only its own
    // edit.
    Events take() { return std::exchange(m_events, {}); }

private:
    const std::vector<std::string>& lines() const { return m_editor.list().lines(); }

    // Held by reference, so the Mirror must not outlive the editor it watches.
    const Editor& m_editor;
    std::vector<std::string> m_lines;
    std::optional<LineEvent> m_pending;
    Events m_events;
};

}  // namespace

// Each case runs its untold setup, then attaches a new Mirror and checks the exact event list for
// one edit and that the copy ends equal to the editor. In "filling a gap" the Insert at row 0
// moves L1: to row 1 and the jump to row 2. The Nop click then sets row 0 and the rewritten jump
// at row 2, and undoing it tells them in reverse order.
TEST(LineStream, EachEditTellsExactlyTheLinesItChanged)
{
    struct Case {
        const char* name;
        std::vector<std::string> program;  // empty: the start-up program
        std::function<void(Editor&)> before;  // untold
        std::function<void(Editor&)> edit;
        Events told;
    };
    BoxTexts boxes;
    const Case cases[] = {
        {"a click fills the start-up line", {}, {}, [](Editor& e) { click(e, Op::Nop); },
         {{Kind::Set, 0}}},
        {"a click appends", {kNop, kNop}, {}, [](Editor& e) { click(e, Op::End); }, {{Kind::Insert, 2}}},
        {"a click over the selection", {kNop, kNop}, [](Editor& e) { e.select(1); },
         [](Editor& e) { click(e, Op::End); }, {{Kind::Set, 1}}},
        {"insert", {kNop, kNop}, [](Editor& e) { e.select(1); }, [](Editor& e) { e.insert(); },
         {{Kind::Insert, 1}}},
        {"insert without a selection", {kNop}, {}, [](Editor& e) { e.insert(); }, {}},
        {"delete", {kNop, kLabel1, kNop}, [](Editor& e) { e.select(1); }, [](Editor& e) { e.deleteLine(); },
         {{Kind::Remove, 1}}},
        // The label moves down a line: the jump to it is rewritten too.
        {"filling a gap rewrites the jumps", {kLabel1, kGotoL1},
         [](Editor& e) { e.select(0); e.insert(); }, [](Editor& e) { click(e, Op::Nop); },
         {{Kind::Set, 0}, {Kind::Set, 2}}},
        {"new", {kNop, kNop}, {}, [&](Editor& e) { e.newProgram(boxes); }, {{Kind::ReplaceAll, 0}}},
        {"new on an empty program", {}, [&](Editor& e) { e.newProgram(boxes); },
         [&](Editor& e) { e.newProgram(boxes); }, {}},
        {"load", {kNop}, {}, [&](Editor& e) { e.load({kNop, kNop, kNop}, boxes); }, {{Kind::ReplaceAll, 0}}},
        {"undo of an append", {kNop}, [](Editor& e) { click(e, Op::End); }, [&](Editor& e) { e.undo(boxes); },
         {{Kind::Remove, 1}}},
        {"redo of an append", {kNop}, [&](Editor& e) { click(e, Op::End); e.undo(boxes); },
         [&](Editor& e) { e.redo(boxes); }, {{Kind::Insert, 1}}},
        {"undo of a delete", {kNop, kLabel1}, [](Editor& e) { e.select(0); e.deleteLine(); },
         [&](Editor& e) { e.undo(boxes); }, {{Kind::Insert, 0}}},
        {"undo takes back newest first", {kLabel1, kGotoL1},
         [](Editor& e) { e.select(0); e.insert(); click(e, Op::Nop); }, [&](Editor& e) { e.undo(boxes); },
         {{Kind::Set, 2}, {Kind::Set, 0}}},
        {"undo of new", {kNop, kNop}, [&](Editor& e) { e.newProgram(boxes); }, [&](Editor& e) { e.undo(boxes); },
         {{Kind::ReplaceAll, 0}}},
        {"redo of load", {kNop}, [&](Editor& e) { e.load({kNop, kNop}, boxes); e.undo(boxes); },
         [&](Editor& e) { e.redo(boxes); }, {{Kind::ReplaceAll, 0}}},
        {"undo with nothing to undo", {}, {}, [&](Editor& e) { e.undo(boxes); }, {}},
        {"redo with nothing to redo", {kNop}, {}, [&](Editor& e) { e.redo(boxes); }, {}},
        {"selecting", {kNop, kNop}, {}, [](Editor& e) { e.select(1); e.select(std::nullopt); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty program field means the default editor, whose start-up line the first case
        // fills with a Set rather than an Insert.
        Editor editor = c.program.empty() ? Editor() : editorWith(c.program);
        if (c.before)
            c.before(editor);
        Mirror mirror(editor);
        editor.setLineListener(&mirror);
        c.edit(editor);
        EXPECT_EQ(mirror.take(), c.told);
        EXPECT_EQ(mirror.mirrored(), editor.list().lines());
    }
}

// Six hundred seeded random actions, including steps dropped by the short limit, with the copy
// compared to the editor after every one.
TEST(LineStream, ACopyBuiltFromTheStreamFollowsAnyEditingWithUndoAndRedo)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        Editor editor(8);  // a short history, so that old steps go as well
        Mirror mirror(editor);
        editor.setLineListener(&mirror);
        BoxTexts boxes;
        const Op ops[] = {Op::Nop, Op::Goto, Op::Label, Op::End, Op::Remark, Op::SetA};
        for (int step = 0; step < 600; ++step) {
            switch (below(9)) {
            // count() + 1 lets a row past the last line be picked as well.
            case 0: editor.select(below(editor.list().count() + 1)); break;
            case 1: editor.insert(); break;
            case 2: editor.deleteLine(); break;
            case 3: editor.undo(boxes); break;
            case 4: editor.redo(boxes); break;
            // New and load are each taken only one time in eight they are picked, so they do not
            // wipe the program too often.
            case 5: if (below(8) == 0) editor.newProgram(boxes); break;
            case 6: if (below(8) == 0) editor.load({kLabel1, kGotoL1, kNop}, boxes); break;
            default: {
                const Command& command = nubric::command(ops[below(std::size(ops))]);
                boxes.set(command.box, std::to_string(below(4)));
                editor.click(command, boxes);
            }
            }
            ASSERT_EQ(mirror.mirrored(), editor.list().lines()) << "after step " << step;
        }
    }
}

// Copying or moving an editor does not carry its listener: clicks on the copy and on the moved
// editor reach the Mirror as nothing, while the original still tells it, here with a Set of its
// start-up row.
TEST(LineStream, ACopiedEditorTellsNobody)
{
    Editor editor;
    Mirror mirror(editor);
    editor.setLineListener(&mirror);
    Editor copy = editor;
    click(copy, Op::Nop);
    Editor moved = std::move(copy);
    click(moved, Op::End);
    EXPECT_TRUE(mirror.take().empty());
    click(editor, Op::End);
    EXPECT_EQ(mirror.take(), (Events{{Kind::Set, 0}}));
}

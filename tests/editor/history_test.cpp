/*
 * Checks undo and redo in the editor: each edit kind is made on the same labelled program, undone
 * and redone, and the editingState text and box texts on either side are compared exactly. Further
 * tests check that undo puts back only the boxes the edit itself set, that selecting and no-op
 * edits record no step, that isModified follows the saved point through undo, redo and dropped
 * branches, and that a step limit discards the oldest steps. History is also driven directly by
 * push, stepBack, stepForward and markClean. A seeded random run undoes hundreds of edits back to
 * the start-up state.
 */
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/history.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::click;
using nubric::test::editingState;
using Lines = std::vector<std::string>;

namespace {

// Fourteen blanks, the indent a line needs to be read as a label line, as in the lines given to
// load below.
const std::string kIndent(14, ' ');

// A program with labels, jumps to them both ways, a remark and the LF CR of
// an "A = " line:
//   0 A = 1 | 1 L1: | 2 A = A + 1 | 3 Goto L2 | 4 If A>B Goto L1 | 5 L2: | 6 End | 7 REM x
Editor labelledProgram()
{
    Editor editor;
    BoxTexts boxes;
    editor.newProgram(boxes);
    // The Label clicks get "0" and "1" yet the rows read L1 and L2: a Label click writes the
    // number one past its box text, as the boxes test below also shows.
    click(editor, Op::SetA, "1");
    click(editor, Op::Label, "0");
    click(editor, Op::Increment);
    click(editor, Op::Goto, "2");
    click(editor, Op::IfGreaterGoto, "1");
    click(editor, Op::Label, "1");
    click(editor, Op::End);
    click(editor, Op::Remark, "x");
    // Returned by value, so each test or case starts from its own copy and no edit leaks between
    // cases.
    return editor;
}

// The boxes as the user left them after that program, a label number typed.
BoxTexts typedBoxes()
{
    BoxTexts boxes;
    boxes.set(Box::Registers, "7");
    // Labels "2" and Branches "1" are the texts that undoing a Label click must bring back, as the
    // boxes test checks.
    boxes.set(Box::Labels, "2");
    boxes.set(Box::Branches, "1");
    boxes.set(Box::Remark, "note");
    return boxes;
}

// A few clicks that read everything an edit leaves behind: the label box and
// counter, the label table, WritePos and the selection.
void followingClicks(Editor& editor, BoxTexts& boxes)
{
    // Label and the two jumps read the label counter and table the edit left, and SetD then lands
    // at WritePos or over the selection, so any of these left wrong by an undo changes the
    // resulting state.
    editor.click(command(Op::Label), boxes);
    editor.click(command(Op::Goto), boxes);
    editor.click(command(Op::IfLessGoto), boxes);
    editor.click(command(Op::SetD), boxes);
}

}  // namespace

// Every edit kind is checked the same way on a fresh labelled program: one step is recorded, undo
// gives the exact state and boxes from before, redo gives the exact ones from after, and the
// undone editor then behaves like an untouched copy.
TEST(History, EachEditUndoneAndRedoneGivesTheExactStatesAroundIt)
{
    using Edit = std::function<void(Editor&, BoxTexts&)>;
    struct Case {
        const char* name;
        Edit prepare;  // selecting, and the like, before the edit
        Edit edit;
    };
    const auto nothing = [](Editor&, BoxTexts&) {};
    const auto select = [](std::size_t row) { return [row](Editor& e, BoxTexts&) { e.select(row); }; };
    const auto clickOp = [](Op op) { return [op](Editor& e, BoxTexts& b) { e.click(command(op), b); }; };
    // Prepare runs before the snapshot, so only the edit itself is measured: in "line stored into
    // the gap Insert left" the select and Insert belong to the state before, and the step undone
    // is the SetC click alone. Rows follow labelledProgram: rows 1 and 5 are the label lines, and
    // row 0 lies above both.
    const Case cases[] = {
        {"instruction appended", nothing, clickOp(Op::SetB)},
        {"jump to a label further down", nothing, clickOp(Op::Goto)},
        {"Label, which sets both label boxes", nothing, clickOp(Op::Label)},
        {"Label with a two-digit number", [](Editor&, BoxTexts& b) { b.set(Box::Labels, "11"); },
         clickOp(Op::Label)},
        {"Rem", nothing, clickOp(Op::Remark)},
        {"Insert before a label", select(1), [](Editor& e, BoxTexts&) { e.insert(); }},
        {"Delete above the labels, which moves them", select(0), [](Editor& e, BoxTexts&) { e.deleteLine(); }},
        {"Delete of a label line", select(5), [](Editor& e, BoxTexts&) { e.deleteLine(); }},
        {"row overwritten through a selection", select(2), clickOp(Op::End)},
        {"line stored into the gap Insert left", [](Editor& e, BoxTexts&) { e.select(0); e.insert(); },
         clickOp(Op::SetC)},
        {"New", nothing, [](Editor& e, BoxTexts& b) { e.newProgram(b); }},
        {"Open", select(3),
         [](Editor& e, BoxTexts& b) { e.load({"0x2000  Goto L4:", kIndent + "L4:", "0x4A00  Nop "}, b); }},
        {"line stored as it stands", nothing, [](Editor& e, BoxTexts&) { e.storeLine("0x4A00  Nop "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor = labelledProgram();
        BoxTexts boxes = typedBoxes();
        c.prepare(editor, boxes);
        // Copies of the editor and boxes before the edit, from which a twin is made later to
        // replay the same clicks.
        const Editor then = editor;
        const BoxTexts boxesThen = boxes;
        const std::string before = editingState(editor);
        const std::size_t steps = editor.history().undoCount();

        c.edit(editor, boxes);
        const std::string after = editingState(editor);
        const BoxTexts boxesAfter = boxes;
        // An edit that changed nothing would let the before and after checks below pass without
        // testing undo, so the case fails here instead.
        ASSERT_NE(after, before);
        // Each edit is exactly one step, even a Delete or Insert that also rewrites the jumps to
        // the labels it moves.
        EXPECT_EQ(editor.history().undoCount(), steps + 1);

        // Undo restores the boxes too: for the Label case, Labels and Branches go back from "3" to
        // "2" and "1".
        ASSERT_TRUE(editor.undo(boxes));
        EXPECT_EQ(editingState(editor), before);
        EXPECT_EQ(boxes, boxesThen);
        ASSERT_TRUE(editor.redo(boxes));
        EXPECT_EQ(editingState(editor), after);
        EXPECT_EQ(boxes, boxesAfter);
        // Redoing the newest step leaves nothing further to redo.
        EXPECT_FALSE(editor.canRedo());

        // Undone, the editor goes on as it would have without the edit.
        ASSERT_TRUE(editor.undo(boxes));
        // The twin starts from the copy made before the edit, and running followingClicks on both
        // compares what each leaves behind, beyond what editingState showed just after the undo.
        Editor twin = then;
        BoxTexts twinBoxes = boxesThen;
        followingClicks(editor, boxes);
        followingClicks(twin, twinBoxes);
        EXPECT_EQ(editingState(editor), editingState(twin));
        EXPECT_EQ(boxes, twinBoxes);
    }
}

// Label sets both label boxes and SetA sets none, so text typed into Registers after each click
// must survive both undos while the label boxes go back step by step.
TEST(History, UndoTouchesOnlyTheBoxesTheEditSet)
{
    Editor editor = labelledProgram();
    BoxTexts boxes = typedBoxes();
    editor.click(command(Op::Label), boxes);  // Labels "2" becomes "3", Branches "1" becomes "3"
    boxes.set(Box::Registers, "42");          // typed after the click
    editor.click(command(Op::SetA), boxes);
    // A second typed value after the last edit, so Registers never holds text that an edit itself
    // set.
    boxes.set(Box::Registers, "43");
    ASSERT_TRUE(editor.undo(boxes));
    EXPECT_EQ(boxes[Box::Registers], "43");  // an instruction sets no box
    EXPECT_EQ(boxes[Box::Labels], "3");
    ASSERT_TRUE(editor.undo(boxes));
    // Undoing the Label click brings both label boxes back to what they held before it, while
    // Registers keeps the "43" typed since.
    EXPECT_EQ(boxes[Box::Labels], "2");
    EXPECT_EQ(boxes[Box::Branches], "1");
    EXPECT_EQ(boxes[Box::Registers], "43");
}

// Selecting and clearing a selection, Insert and Delete with nothing selected, and a Label click
// with "90" in its box must add no undo step and leave isModified false, both on an empty editor
// and on a saved program.
TEST(History, SelectingAndEditsThatChangeNothingAreNoSteps)
{
    const auto changeNothing = [](Editor& editor) {
        BoxTexts boxes = typedBoxes();
        editor.select(0);
        editor.select(std::nullopt);
        editor.insert();      // nothing selected
        editor.deleteLine();  // nothing selected
        boxes.set(Box::Labels, "90");
        editor.click(command(Op::Label), boxes);  // label 91 does not exist
    };
    Editor fresh;
    changeNothing(fresh);
    EXPECT_FALSE(fresh.canUndo());
    EXPECT_FALSE(fresh.isModified());

    Editor editor = labelledProgram();
    // Marking saved first makes isModified false, so any step the no-op actions recorded would
    // show as modified.
    editor.markSaved();
    const std::size_t steps = editor.history().undoCount();
    changeNothing(editor);
    EXPECT_EQ(editor.history().undoCount(), steps);
    EXPECT_FALSE(editor.isModified());
}

// Undo and redo on an untouched editor return false and leave both the state and the empty boxes
// as they were.
TEST(History, UndoAndRedoWithNothingLeftChangeNothing)
{
    Editor editor;
    BoxTexts boxes;
    const std::string start = editingState(editor);
    EXPECT_FALSE(editor.undo(boxes));
    EXPECT_FALSE(editor.redo(boxes));
    EXPECT_EQ(editingState(editor), start);
    EXPECT_EQ(boxes, BoxTexts());
}

// Traces isModified through a saved point: it is false at start-up and at the step marked saved,
// and true at the other steps reached here, whichever way the history got there.
TEST(History, ModifiedUntilBackAtTheProgramLastSavedOrOpened)
{
    Editor editor;
    BoxTexts boxes;
    EXPECT_FALSE(editor.isModified());
    click(editor, Op::End);
    EXPECT_TRUE(editor.isModified());
    // Back at start-up, before any save, the program counts as unmodified again.
    editor.undo(boxes);
    EXPECT_FALSE(editor.isModified());
    editor.redo(boxes);
    EXPECT_TRUE(editor.isModified());

    editor.markSaved();  // saved with End
    EXPECT_FALSE(editor.isModified());
    click(editor, Op::Nop);
    EXPECT_TRUE(editor.isModified());
    editor.undo(boxes);
    EXPECT_FALSE(editor.isModified());
    editor.undo(boxes);
    EXPECT_TRUE(editor.isModified());  // before the saved program
    editor.redo(boxes);
    EXPECT_FALSE(editor.isModified());

    // A new edit after an undo drops the steps undone, and with them a saved
    // program that lay among them: it can no longer be reached.
    editor.undo(boxes);
    click(editor, Op::Return);
    EXPECT_TRUE(editor.isModified());
    // Undo returns to the start-up program, which differs from the End program last saved, and
    // redo returns to the Return branch; the saved step lies on neither path.
    editor.undo(boxes);
    EXPECT_TRUE(editor.isModified());
    editor.redo(boxes);
    EXPECT_TRUE(editor.isModified());

    // Opening marks the program opened as the saved one; undoing the Open
    // brings back a program that differs from it.
    editor.load({"0x4A00  Nop "}, boxes);
    editor.markSaved();
    EXPECT_FALSE(editor.isModified());
    // The Open is itself an undoable step: undoing it returns the Return branch program, which is
    // not the one marked saved.
    editor.undo(boxes);
    EXPECT_TRUE(editor.isModified());
}

TEST(History, TheLimitDropsTheOldestSteps)
{
    // With a limit of five and eight clicks, the three oldest steps are lost: states[0] is
    // start-up and states[i] is the state after click i, so five undos stop at states[3].
    constexpr std::size_t kLimit = 5;
    Editor editor(kLimit);
    BoxTexts boxes;
    std::vector<std::string> states{editingState(editor)};
    for (int i = 0; i < 8; ++i) {
        click(editor, Op::SetB, std::to_string(i));
        states.push_back(editingState(editor));
    }
    // The count stays at the limit however many steps are pushed beyond it.
    EXPECT_EQ(editor.history().undoCount(), kLimit);
    for (std::size_t i = 0; i < kLimit; ++i)
        ASSERT_TRUE(editor.undo(boxes));
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(editingState(editor), states[8 - kLimit]);
    EXPECT_TRUE(editor.isModified());  // the start-up program is out of reach
    while (editor.redo(boxes)) {
    }
    EXPECT_EQ(editingState(editor), states.back());

    // Without a history nothing is kept, and every edit is a change.
    Editor unrecorded(0);
    click(unrecorded, Op::End);
    EXPECT_FALSE(unrecorded.canUndo());
    EXPECT_FALSE(unrecorded.undo(boxes));
    EXPECT_TRUE(unrecorded.isModified());
    unrecorded.markSaved();
    EXPECT_FALSE(unrecorded.isModified());
}

// History alone, with a limit of three and empty steps, checks where the clean point goes. In
// "ppcupu" the mark after two pushes is dropped by the branch pushed after undoing, so undoing
// back to step one is not clean. In "pcpppuuu" the clean state after the first push survives as
// the oldest of the three kept steps, so three undos reach it, while in "cppppuuu" the clean
// start-up itself falls out.
TEST(History, TheCleanPointFollowsTrimmedAndDroppedSteps)
{
    struct Case {
        const char* name;
        std::string actions;  // p push, u undo, r redo, c mark clean
        bool clean;
    };
    const Case cases[] = {
        {"start", "", true},
        {"pushed", "p", false},
        {"pushed and undone", "pu", true},
        {"saved after two", "ppc", true},
        {"saved, then one more, undone", "ppcpu", true},
        {"saved, undone, another branch", "ppcup", false},
        {"saved, undone, branch, undone", "ppcupu", false},
        {"saved, one more, undone, branch", "ppcpup", false},
        {"saved, one more, undone, branch, undone", "ppcpupu", true},
        {"saved, pushed past the limit of three, undone", "cppppuuu", false},
        {"saved at the oldest step kept", "pcpppuuu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history(3);
        for (const char action : c.actions) {
            switch (action) {
            // Steps carry no content here; only their count and position matter.
            case 'p': history.push(EditStep{}); break;
            case 'u': history.stepBack(); break;
            case 'r': history.stepForward(); break;
            case 'c': history.markClean(); break;
            }
        }
        EXPECT_EQ(history.isClean(), c.clean);
    }
}

// A seeded run of 400 random actions records the state before and after each step by undo count,
// checks every undo and redo against those records on the way, then undoes everything back to the
// start-up state.
TEST(History, RandomEditsUndoneToTheStartGiveTheStartUpState)
{
    // Box texts mix small and two-digit numbers with hex, letters, a negative and the empty text,
    // so clicks meet both usable and unusual input.
    const std::string pool[] = {"0", "1", "2", "5", "9", "11", "89", "255", "0x1F", "abc", "", "-3"};
    // Files to open, the last one empty; the second starts with an "A = " line carrying LF CR.
    const Lines fileLines[] = {
        {"0x2000  Goto L2:", kIndent + "L1:", "0x4A00  Nop ", kIndent + "L2:"},
        {"0x0101  A = 1\n\r", kIndent + "REM loaded", "0x2301  If A>B Goto L1:", kIndent + "L1:"},
        {},
    };
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Uniform over 0 to count - 1; every call passes a count of at least one.
        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        const auto commands = commandTable();
        Editor editor;
        BoxTexts boxes;
        const std::string startUp = editingState(editor);
        // The state before the step that took the history to each count, and after it.
        std::vector<std::string> before;
        // after[0] is the start-up state, the state with zero steps done.
        std::vector<std::string> after{startUp};

        for (int n = 0; n < 400; ++n) {
            const std::size_t done = editor.history().undoCount();
            const std::string now = editingState(editor);
            // Ten-way choice: 0 selects, 1 undoes, 2 redoes, 3 inserts, 4 deletes, 5 starts a new
            // program or opens a file, and 6 to 9 click a command, so about four picks in ten are
            // clicks.
            switch (pick(10)) {
            case 0:
                // count() + 2 lets the row fall on or past the end of the list as well.
                editor.select(pick(editor.list().count() + 2));
                continue;
            case 1:
                if (editor.undo(boxes)) {
                    // Undo from done steps must give the state recorded before step done, at
                    // before[done - 1].
                    ASSERT_EQ(editingState(editor), before[done - 1]) << "undo " << n;
                }
                continue;
            case 2:
                if (editor.redo(boxes)) {
                    // Redo from done steps must give after[done + 1]; continue skips the recording
                    // below, since undo and redo only move within the recorded steps.
                    ASSERT_EQ(editingState(editor), after[done + 1]) << "redo " << n;
                }
                continue;
            case 3:
                editor.insert();
                break;
            case 4:
                editor.deleteLine();
                break;
            case 5:
                if (pick(4) == 0)
                    editor.newProgram(boxes);
                else
                    editor.load(fileLines[pick(std::size(fileLines))], boxes);
                break;
            default: {
                const Command& clicked = commands[pick(commands.size())];
                boxes.set(clicked.box, pool[pick(std::size(pool))]);
                editor.click(clicked, boxes);
                break;
            }
            }
            // An action that left the undo count as it was recorded no step and is not tracked.
            if (editor.history().undoCount() == done)
                continue;  // nothing changed
            // A new step at count done drops any steps beyond it, as the history does: with done =
            // 2, before keeps two entries and after keeps three, then each gains one, with now at
            // before[2] and the new state at after[3].
            before.resize(done);
            after.resize(done + 1);
            before.push_back(now);
            after.push_back(editingState(editor));
        }

        // Undo until nothing is left, checking each state against the one recorded before that
        // step.
        while (editor.canUndo()) {
            const std::size_t done = editor.history().undoCount();
            editor.undo(boxes);
            ASSERT_EQ(editingState(editor), before[done - 1]);
        }
        EXPECT_EQ(editingState(editor), startUp);
        EXPECT_FALSE(editor.isModified());
        // Redoing all the way must come back to the state after the last recorded step.
        while (editor.redo(boxes)) {
        }
        EXPECT_EQ(editingState(editor), after.back());
    }
}

/*
 * Tests Editor, where a click turns a command and the box texts into a program line. The line is
 * stored over a selected line, into a placeholder left by Insert, or appended at writePos. Label
 * lines carry numbers whose addresses follow the lines as they move, and jump lines are rewritten
 * to match. Label and remark lines added by a click are not counted as instructions. The support
 * helpers click and editorWith drive the editor.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/programline.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::click;
using nubric::test::editorWith;
using Lines = std::vector<std::string>;

namespace {

// Label and remark lines start with 14 blanks; Insert leaves a line of 9 blanks until a click
// fills it.
const std::string kIndent(14, ' ');
const std::string kPlaceholder(9, ' ');

// Appends "Nop" lines; handy to fill a program.
void nops(Editor& editor, int count)
{
    for (int i = 0; i < count; ++i)
        click(editor, Op::Nop);
}

}  // namespace

TEST(Editor, InstructionLinesFromBoxTexts)
{
    struct Case {
        Op op;
        const char* box;
        const char* line;
    };
    // A line is the opcode and operand in hex, then the command's text and the box text; Goto with
    // box 1, to a label not yet defined, shows address 00. SetA lines end in LF CR. Box text keeps
    // its own form, such as "0x1F" and "-1", while the operand byte holds -1 as FF.
    const Case cases[] = {
        {Op::SetB, "5", "0x0205  B = 5"},
        {Op::SetA, "1010", "0x010A  A = 1010\n\r"},
        {Op::SetPulldown, "255", "0x0BFF  Pulldown = 255"},
        {Op::DelayMilliseconds, "100", "0x1964  Delay ms = 100"},
        {Op::DelayMicroseconds, "0x1F", "0x181F  Delay \xB5s = 0x1F"},
        {Op::ShiftLeft, "", "0x3100  A = A Shl 1 "},
        {Op::Not, "", "0x3300  A = A NOT A "},
        {Op::AFromPin0, "", "0x4000  A = Pin0 "},
        {Op::Goto, "1", "0x2000  Goto L1:"},
        {Op::IfGreaterGoto, "3", "0x2300  If A>B Goto L3:"},
        {Op::SetPwm1, "-1", "0x10FF  PWM1 = -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Editor editor;
        click(editor, c.op, c.box);
        EXPECT_EQ(editor.list().lines(), Lines{c.line});
    }
}

TEST(Editor, StartUpLineIsReplacedThenLinesAppend)
{
    Editor editor;
    // A new Editor holds one empty start-up line, and the first click overwrites it instead of
    // appending.
    EXPECT_EQ(editor.list().lines(), Lines{""});
    EXPECT_EQ(editor.writePos(), 0);
    click(editor, Op::SetB, "5");
    EXPECT_EQ(editor.list().lines(), Lines{"0x0205  B = 5"});
    click(editor, Op::End);
    EXPECT_EQ(editor.list().lines(), (Lines{"0x0205  B = 5", "0x4900  End "}));
    // writePos is where the next click stores, here the end of the two lines.
    EXPECT_EQ(editor.writePos(), 2);
    EXPECT_EQ(editor.instrCount(), 2);
}

TEST(Editor, StoringOverASelectedLine)
{
    Editor editor;
    nops(editor, 5);
    editor.select(2);
    // Storing over the selected line keeps the count and clears the selection, so the next click
    // appends at the end, index 5.
    click(editor, Op::End);
    EXPECT_EQ(editor.list().count(), 5u);
    EXPECT_EQ(editor.list().line(2), "0x4900  End ");
    EXPECT_FALSE(editor.selection());
    click(editor, Op::Return);
    EXPECT_EQ(editor.list().count(), 6u);
    EXPECT_EQ(editor.list().line(5), "0x4800  Return ");
}

TEST(Editor, InsertLeavesAPlaceholderThatTheNextLineFills)
{
    Editor editor;
    nops(editor, 5);
    editor.select(2);
    editor.insert();
    EXPECT_EQ(editor.list().count(), 6u);
    EXPECT_EQ(editor.list().line(2), kPlaceholder);
    EXPECT_EQ(editor.list().line(3), "0x4A00  Nop ");
    EXPECT_FALSE(editor.selection());
    EXPECT_EQ(editor.writePos(), 2);

    click(editor, Op::End);
    EXPECT_EQ(editor.list().line(2), "0x4900  End ");
    EXPECT_EQ(editor.list().count(), 6u);
    click(editor, Op::Return);
    EXPECT_EQ(editor.list().count(), 7u);
    EXPECT_EQ(editor.list().line(6), "0x4800  Return ");
}

TEST(Editor, InsertAndDeleteWithoutSelectionChangeNoLine)
{
    Editor editor;
    click(editor, Op::Goto, "1");  // Goto L1 before label 1 exists
    click(editor, Op::Label, "0");
    Lines before = editor.list().lines();
    // With no selection, Insert and Delete have no line to act on and change nothing.
    editor.insert();
    EXPECT_EQ(editor.list().lines(), before);
    editor.deleteLine();
    EXPECT_EQ(editor.list().lines(), before);
}

TEST(Editor, DeleteInAppendStateLowersWritePos)
{
    Editor editor;
    nops(editor, 5);
    editor.select(1);
    // Deleting while appending pulls writePos back to the new end, 4.
    editor.deleteLine();
    EXPECT_EQ(editor.list().count(), 4u);
    EXPECT_EQ(editor.writePos(), 4);
    EXPECT_FALSE(editor.selection());
}

TEST(Editor, DeleteKeepsAPendingPlaceholderSlot)
{
    struct Case {
        const char* name;
        std::size_t deleted;  // after an Insert at index 2 of 5 lines
        std::size_t placeholderAt;  // where the next stored line lands
        std::size_t count;
    };
    const Case cases[] = {
        {"line before the placeholder", 0, 1, 5},
        {"line after the placeholder", 4, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        for (const char* value : {"0", "1", "2", "3", "4"})
            click(editor, Op::SetB, value);
        editor.select(2);
        editor.insert();
        editor.select(c.deleted);
        editor.deleteLine();
        click(editor, Op::End);
        EXPECT_EQ(editor.list().count(), c.count);
        EXPECT_EQ(editor.list().line(c.placeholderAt), "0x4900  End ");
    }

    // Deleting the placeholder itself returns to appending: no line is overwritten.
    Editor editor;
    nops(editor, 3);
    editor.select(1);
    editor.insert();
    editor.select(1);
    // With the placeholder itself deleted, writePos goes back to the end, 3, and End appends.
    editor.deleteLine();
    EXPECT_EQ(editor.writePos(), 3);
    click(editor, Op::End);
    EXPECT_EQ(editor.list().lines(),
              (Lines{"0x4A00  Nop ", "0x4A00  Nop ", "0x4A00  Nop ", "0x4900  End "}));

    // So does deleting the empty start-up line.
    Editor fresh;
    fresh.select(0);
    // Deleting the start-up line leaves an empty list, so End becomes the only line.
    fresh.deleteLine();
    EXPECT_EQ(fresh.list().count(), 0u);
    click(fresh, Op::End);
    EXPECT_EQ(fresh.list().lines(), Lines{"0x4900  End "});
}

TEST(Editor, DeleteAfterInsertRefreshesJumpsBelowThePlaceholder)
{
    // Goto L1 on line 0, label 1 further down; a line deleted above the label
    // while a placeholder is pending must still move the jump's target.
    Editor editor;
    click(editor, Op::Goto, "1");
    nops(editor, 3);
    click(editor, Op::Label, "0");
    // The Goto line's last two hex digits show the label's address, which is the count of
    // instruction lines above the label: Goto and three Nops give 4.
    EXPECT_EQ(editor.list().line(0), "0x2004  Goto L1:");
    editor.select(1);
    editor.insert();  // placeholder at 1, WritePos 1
    editor.select(2);
    editor.deleteLine();  // a Nop below the placeholder
    // The placeholder adds no instruction, so removing a Nop below it drops the address to 3; the
    // Goto line is rewritten although writePos points above the deleted line.
    EXPECT_EQ(editor.list().line(0), "0x2003  Goto L1:");
}

TEST(Editor, NewEmptiesTheListAndResetsTheLabelBoxes)
{
    Editor editor;
    nops(editor, 3);
    click(editor, Op::Label, "0");
    BoxTexts boxes;
    boxes.set(Box::Registers, "7");
    editor.newProgram(boxes);
    // New resets both label boxes, each with a leading blank, and leaves other boxes alone.
    EXPECT_EQ(boxes[Box::Labels], " 0");
    EXPECT_EQ(boxes[Box::Branches], " 1");
    EXPECT_EQ(boxes[Box::Registers], "7");
    EXPECT_EQ(editor.list().count(), 0u);
    EXPECT_EQ(editor.writePos(), 0);
    EXPECT_EQ(editor.instrCount(), 0);
    EXPECT_EQ(editor.labelNo(), 0);
    // Label definitions and addresses are cleared together with the lines.
    EXPECT_FALSE(editor.labels().defines(1));  // no line defines it any more
    EXPECT_EQ(editor.labels().address(1), 0);
    click(editor, Op::End);
    EXPECT_EQ(editor.list().lines(), Lines{"0x4900  End "});
}

TEST(Editor, LabelCommandMakesTheNextLabel)
{
    Editor editor;
    BoxTexts start;
    editor.newProgram(start);
    // Both label boxes show the new number, without a blank.
    const auto shown = [&editor](const char* text5) {
        const BoxTexts boxes = click(editor, Op::Label, text5);
        EXPECT_EQ(boxes[Box::Branches], boxes[Box::Labels]);
        return boxes[Box::Labels];
    };
    // Label takes the box number plus one, so " 0" makes L1.
    EXPECT_EQ(shown(" 0"), "1");
    EXPECT_EQ(editor.list().lines(), Lines{kIndent + "L1:"});
    EXPECT_EQ(editor.labelNo(), 1);
    EXPECT_EQ(editor.instrCount(), 0);  // label lines do not count

    EXPECT_EQ(shown("9"), "10");
    EXPECT_EQ(editor.list().line(1), kIndent + "L10:");
    EXPECT_EQ(shown("2.5"), "3");  // rounded half to even, then one more
    // 89 makes 90, the highest number allowed.
    EXPECT_EQ(shown("89"), "90");
}

TEST(Editor, LabelCommandTakesTheFirstNumberNoOtherLabelLineCarries)
{
    const std::string inc = "0x2800  A = A + 1 ";
    Lines allNinety;
    for (int label = 1; label <= 90; ++label)
        allNinety.push_back(kIndent + "L" + std::to_string(label) + ":");
    struct Case {
        const char* name;
        Lines program;                    // as opened
        const char* text5;
        std::optional<std::size_t> selected;
        const char* made;                 // the label line made and the boxes' number; null: none
    };
    const Case cases[] = {
        {"after Open the box says 1, and L2 is taken", {kIndent + "L1:", inc, kIndent + "L2:", "0x2002  Goto L2:"},
         " 1", std::nullopt, "3"},
        {"every taken number is passed over", {kIndent + "L3:", kIndent + "L5:", kIndent + "L4:"}, "2",
         std::nullopt, "6"},
        {"a free number is taken as before", {kIndent + "L1:", kIndent + "L9:"}, "4", std::nullopt, "5"},
        {"a remark ending like a label takes no number", {kIndent + "REM back to L2:"}, "1", std::nullopt, "2"},
        {"the label line being replaced gives its number up", {kIndent + "L1:", kIndent + "L2:", inc}, "1", 1, "2"},
        {"the number 90 taken", {kIndent + "L90:"}, "89", std::nullopt, nullptr},
        {"every number taken", allNinety, "0", std::nullopt, nullptr},
        {"none left above the box", {kIndent + "L88:", kIndent + "L89:", kIndent + "L90:"}, "87", std::nullopt,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor = editorWith(c.program);
        editor.select(c.selected);
        const Lines before = editor.list().lines();
        // Saved to show that a refused Label changes neither the lines and editing state nor the
        // undo history.
        const std::string stateBefore = test::editingState(editor);
        const std::size_t stepsBefore = editor.history().undoCount();
        BoxTexts boxes;
        boxes.set(Box::Labels, c.text5);
        // click returns refusal text when it makes no line, and nothing otherwise.
        const std::optional<std::string> refusal = editor.click(command(Op::Label), boxes);
        if (c.made == nullptr) {
            ASSERT_TRUE(refusal);
            EXPECT_TRUE(refusal->starts_with("Label L made no label: label lines carry every number from "))
                << *refusal;
            EXPECT_EQ(test::editingState(editor), stateBefore);
            EXPECT_EQ(editor.history().undoCount(), stepsBefore);
            EXPECT_EQ(boxes[Box::Labels], c.text5);
            continue;
        }
        EXPECT_FALSE(refusal);
        EXPECT_EQ(boxes[Box::Labels], c.made);
        EXPECT_EQ(boxes[Box::Branches], c.made);
        // The label line lands on the selected line, or is appended at the end when nothing is
        // selected.
        const std::size_t at = c.selected.value_or(before.size());
        EXPECT_EQ(editor.list().line(at), kIndent + "L" + c.made + ":");
        // No label number is carried twice: the jumps made before keep their target.
        std::set<std::size_t> labels;
        for (const std::string& line : editor.list().lines()) {
            if (const auto slot = definedLabel(line)) {
                EXPECT_TRUE(labels.insert(*slot).second) << line;
            }
        }
        // Jump lines from before must stay unchanged, so no existing label number was reused or
        // moved.
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (isJumpLine(before[i])) {
                EXPECT_EQ(editor.list().line(i), before[i]);
            }
        }
    }

    // Words for a full program and for one with room below the box.
    Editor full = editorWith(allNinety);
    BoxTexts boxes;
    boxes.set(Box::Labels, "0");
    // With 1 to 90 all taken, the message says the program has as many labels as it can.
    EXPECT_EQ(full.click(command(Op::Label), boxes),
              "Label L made no label: label lines carry every number from 1 to 90 already, as many labels as a "
              "program can have.");
    Editor high = editorWith({kIndent + "L90:"});
    boxes.set(Box::Labels, "89");
    // With only the numbers above the box taken, the message names the run from the box number
    // plus one up to 90 and asks for a lower number.
    EXPECT_EQ(high.click(command(Op::Label), boxes),
              "Label L made no label: label lines carry every number from 90 to 90 already, and label numbers end "
              "at 90. Type a lower number into the label box (Text5): Label L takes the first free number above "
              "it.");
}

TEST(Editor, LabelCommandOutsideTheTableMakesNothingAndSaysWhy)
{
    // Texts whose next label would pass 90, and negative numbers, are refused; the message for a
    // negative cites the range 1 to 90, and for the rest the end at 90.
    const std::string texts[] = {"90", "-1", "-5", "99999", std::string(100, '9')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Editor editor;
        BoxTexts boxes;
        boxes.set(Box::Labels, text);
        const std::optional<std::string> refusal = editor.click(command(Op::Label), boxes);
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->starts_with("Label L made no label: "));
        EXPECT_NE(refusal->find(text.starts_with('-') ? "from 1 to 90" : "end at 90"), std::string::npos);
        EXPECT_EQ(boxes[Box::Labels], text);
        // A refusal leaves the branches box, the start-up line and the label count as they were.
        EXPECT_EQ(boxes[Box::Branches], BoxTexts::startText(Box::Branches));
        EXPECT_EQ(editor.list().lines(), Lines{""});
        EXPECT_EQ(editor.labelNo(), 0);
    }
}

TEST(Editor, RemarkLinesDoNotCount)
{
    Editor editor;
    click(editor, Op::Remark, "Name");
    // A remark is REM followed by the box text, indented, and adds no instruction.
    EXPECT_EQ(editor.list().lines(), Lines{kIndent + "REM Name"});
    EXPECT_EQ(editor.instrCount(), 0);
}

TEST(Editor, LabelsAndJumpsFollowTheLinesAsTheyMove)
{
    Editor editor;
    BoxTexts boxes;
    editor.newProgram(boxes);
    click(editor, Op::SetA, "1");       // 0: A = 1
    click(editor, Op::Label, " 0");                             //    L1:
    click(editor, Op::Increment);       // 1: A = A + 1
    click(editor, Op::Print);       // 2: Print A
    click(editor, Op::IfGreaterGoto, "1");      // 3: If A>B Goto L1
    click(editor, Op::Goto, "2");      // 4: Goto L2 (not yet defined)
    click(editor, Op::Label, "1");                              //    L2:
    click(editor, Op::End);       // 5: End
    // L1 follows one instruction, so its jump holds 01; L2 follows five, so its Goto, clicked
    // before L2 existed, holds 05 once the label is made.
    EXPECT_EQ(editor.list().lines(),
              (Lines{"0x0101  A = 1\n\r", kIndent + "L1:", "0x2800  A = A + 1 ",
                     "0x4200  Print A ", "0x2301  If A>B Goto L1:", "0x2005  Goto L2:",
                     kIndent + "L2:", "0x4900  End "}));

    // One more instruction before label 1: both targets move.
    editor.select(0);
    // B = 7 fills the placeholder at 0 and adds one instruction above both labels, so L1's address
    // moves to 2 and L2's to 6.
    editor.insert();
    click(editor, Op::SetB, "7");
    EXPECT_EQ(editor.list().line(0), "0x0207  B = 7");
    EXPECT_EQ(editor.list().line(5), "0x2302  If A>B Goto L1:");
    EXPECT_EQ(editor.list().line(6), "0x2006  Goto L2:");

    // Deleting label 1's line takes its address with it.
    editor.select(2);
    // Index 2 is the L1 line; with it gone, label 1 is undefined and its jump drops to 0.
    editor.deleteLine();
    EXPECT_EQ(editor.list().line(4), "0x2300  If A>B Goto L1:");
    // Deleting an instruction above label 2 pulls it back.
    editor.select(3);
    // Index 3 is now Print A; with it gone, L2 follows five instructions again.
    editor.deleteLine();
    EXPECT_EQ(editor.list().line(4), "0x2005  Goto L2:");
    EXPECT_FALSE(editor.farJump());
}

TEST(Editor, LoadMatchesStoringEachLine)
{
    const Lines lines{"0x2000  Goto L2:", kIndent + "L1:", "0x4A00  Nop ", kIndent + "L2:",
                      "0x2100  Gosub L1:", kIndent + "REM x"};
    // The reference: a new program built by storing each line in turn.
    Editor replayed;
    BoxTexts boxes;
    replayed.newProgram(boxes);
    for (const std::string& line : lines)
        replayed.storeLine(line);

    Editor loaded;
    // Load starts from a selection and a labels box of 7, to show that both are replaced: the
    // selection is cleared and the box is set to " 1".
    loaded.select(0);
    boxes.set(Box::Labels, "7");
    loaded.load(lines, boxes);
    EXPECT_EQ(boxes[Box::Labels], " 1");
    EXPECT_EQ(loaded.list().lines(), replayed.list().lines());
    // Load recomputes the Goto: L2 follows Goto and Nop, so 00 becomes 02.
    EXPECT_EQ(loaded.list().line(0), "0x2002  Goto L2:");
    EXPECT_EQ(loaded.writePos(), replayed.writePos());
    // Loading counts the same as replaying: 6 for these six lines.
    EXPECT_EQ(loaded.instrCount(), 6);
    EXPECT_EQ(loaded.instrCount(), replayed.instrCount());
    EXPECT_FALSE(loaded.selection());
    for (int label = 0; label < LabelTable::kLabelCount; ++label)
        EXPECT_EQ(loaded.labels().address(label), replayed.labels().address(label));
}

TEST(Editor, ALabelLineGoneLeavesNoAddressBehind)
{
    // A label made late in a long program, then deleted: nothing remembers
    // its address of 300, so a jump to it is no far jump but goes to 0.
    Editor editor;
    nops(editor, 300);
    click(editor, Op::Label, "9");  // L10 at 300
    // Index 300 is the label line, after the 300 Nops at 0 to 299.
    editor.select(300);
    editor.deleteLine();
    click(editor, Op::Goto, "10");
    EXPECT_EQ(editor.list().lines().back(), "0x2000  Goto L10:");
    EXPECT_FALSE(editor.farJump());
    EXPECT_FALSE(editor.labels().defines(10));
}

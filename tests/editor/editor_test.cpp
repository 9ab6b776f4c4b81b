#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor.h"

using namespace nubric;
using Lines = std::vector<std::string>;

namespace {

const std::string kIndent(14, ' ');
const std::string kPlaceholder(9, ' ');

const Command& cmd(std::string_view button)
{
    const Command* command = findCommand(button);
    if (command == nullptr)
        throw std::runtime_error("no such button");
    return *command;
}

// Appends "Nop" lines; handy to fill a program.
void nops(Editor& editor, int count)
{
    for (int i = 0; i < count; ++i)
        editor.instruction(cmd("Command64"), "");
}

}  // namespace

TEST(Editor, InstructionLinesFromBoxTexts)
{
    struct Case {
        const char* button;
        const char* box;
        const char* line;
    };
    const Case cases[] = {
        {"Command2", "5", "0x0205  B = 5"},
        {"Command1", "1010", "0x010A  A = 1010\n\r"},
        {"Command8", "255", "0x0BFF  Pulldown = 255"},
        {"Command12", "100", "0x1964  Delay ms = 100"},
        {"Command11", "0x1F", "0x181F  Delay \xB5s = 0x1F"},
        {"Command19", "", "0x3100  A = A Shl 1 "},
        {"Command39", "", "0x3300  A = A NOT A "},
        {"Command47", "", "0x4000  A = Pin0 "},
        {"Command17", "1", "0x2000  Goto L1:"},
        {"Command23", "3", "0x2300  If A>B Goto L3:"},
        {"Command31", "-1", "0x10FF  PWM1 = -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Editor editor;
        editor.instruction(cmd(c.button), c.box);
        EXPECT_EQ(editor.list().lines(), Lines{c.line});
    }
}

TEST(Editor, StartUpLineIsReplacedThenLinesAppend)
{
    Editor editor;
    EXPECT_EQ(editor.list().lines(), Lines{""});
    EXPECT_EQ(editor.writePos(), 0);
    editor.instruction(cmd("Command2"), "5");
    EXPECT_EQ(editor.list().lines(), Lines{"0x0205  B = 5"});
    editor.instruction(cmd("Command54"), "");
    EXPECT_EQ(editor.list().lines(), (Lines{"0x0205  B = 5", "0x4900  End "}));
    EXPECT_EQ(editor.writePos(), 2);
    EXPECT_EQ(editor.instrCount(), 2);
}

TEST(Editor, StoringOverASelectedLine)
{
    Editor editor;
    nops(editor, 5);
    editor.select(2);
    editor.instruction(cmd("Command54"), "");
    EXPECT_EQ(editor.list().count(), 5u);
    EXPECT_EQ(editor.list().line(2), "0x4900  End ");
    EXPECT_FALSE(editor.selection());
    editor.instruction(cmd("Command53"), "");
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

    editor.instruction(cmd("Command54"), "");
    EXPECT_EQ(editor.list().line(2), "0x4900  End ");
    EXPECT_EQ(editor.list().count(), 6u);
    editor.instruction(cmd("Command53"), "");
    EXPECT_EQ(editor.list().count(), 7u);
    EXPECT_EQ(editor.list().line(6), "0x4800  Return ");
}

TEST(Editor, InsertAndDeleteWithoutSelectionChangeNoLine)
{
    Editor editor;
    editor.instruction(cmd("Command17"), "1");  // Goto L1 before label 1 exists
    editor.label("0");
    Lines before = editor.list().lines();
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
            editor.instruction(cmd("Command2"), value);
        editor.select(2);
        editor.insert();
        editor.select(c.deleted);
        editor.deleteLine();
        editor.instruction(cmd("Command54"), "");
        EXPECT_EQ(editor.list().count(), c.count);
        EXPECT_EQ(editor.list().line(c.placeholderAt), "0x4900  End ");
    }

    // Deleting the placeholder itself returns to appending: no line is overwritten.
    Editor editor;
    nops(editor, 3);
    editor.select(1);
    editor.insert();
    editor.select(1);
    editor.deleteLine();
    EXPECT_EQ(editor.writePos(), 3);
    editor.instruction(cmd("Command54"), "");
    EXPECT_EQ(editor.list().lines(),
              (Lines{"0x4A00  Nop ", "0x4A00  Nop ", "0x4A00  Nop ", "0x4900  End "}));

    // So does deleting the empty start-up line.
    Editor fresh;
    fresh.select(0);
    fresh.deleteLine();
    EXPECT_EQ(fresh.list().count(), 0u);
    fresh.instruction(cmd("Command54"), "");
    EXPECT_EQ(fresh.list().lines(), Lines{"0x4900  End "});
}

TEST(Editor, DeleteAfterInsertRefreshesJumpsBelowThePlaceholder)
{
    // Goto L1 on line 0, label 1 further down; a line deleted above the label
    // while a placeholder is pending must still move the jump's target.
    Editor editor;
    editor.instruction(cmd("Command17"), "1");
    nops(editor, 3);
    editor.label("0");
    EXPECT_EQ(editor.list().line(0), "0x2004  Goto L1:");
    editor.select(1);
    editor.insert();  // placeholder at 1, WritePos 1
    editor.select(2);
    editor.deleteLine();  // a Nop below the placeholder
    EXPECT_EQ(editor.list().line(0), "0x2003  Goto L1:");
}

TEST(Editor, NewEmptiesTheListAndResetsTheLabelBoxes)
{
    Editor editor;
    nops(editor, 3);
    editor.label("0");
    const LabelBoxes boxes = editor.newProgram();
    EXPECT_EQ(boxes.text5, " 0");
    EXPECT_EQ(boxes.text6, " 1");
    EXPECT_EQ(editor.list().count(), 0u);
    EXPECT_EQ(editor.writePos(), 0);
    EXPECT_EQ(editor.instrCount(), 0);
    EXPECT_EQ(editor.labelNo(), 0);
    EXPECT_EQ(editor.labels().address(1), 3);  // the table survives New
    editor.instruction(cmd("Command54"), "");
    EXPECT_EQ(editor.list().lines(), Lines{"0x4900  End "});
}

TEST(Editor, LabelCommandMakesTheNextLabel)
{
    Editor editor;
    editor.newProgram();
    EXPECT_EQ(editor.label(" 0"), "1");
    EXPECT_EQ(editor.list().lines(), Lines{kIndent + "L1:"});
    EXPECT_EQ(editor.labelNo(), 1);
    EXPECT_EQ(editor.instrCount(), 0);  // label lines do not count

    EXPECT_EQ(editor.label("9"), "10");
    EXPECT_EQ(editor.list().line(1), kIndent + "L10:");
    EXPECT_EQ(editor.label("2.5"), "3");  // rounded half to even, then one more
    EXPECT_EQ(editor.label("89"), "90");
}

TEST(Editor, LabelCommandOutsideTheTableDoesNothing)
{
    const std::string texts[] = {"90", "-1", "-5", "99999", std::string(100, '9')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Editor editor;
        EXPECT_FALSE(editor.label(text));
        EXPECT_EQ(editor.list().lines(), Lines{""});
        EXPECT_EQ(editor.labelNo(), 0);
    }
}

TEST(Editor, RemarkLinesDoNotCount)
{
    Editor editor;
    editor.remark("Name");
    EXPECT_EQ(editor.list().lines(), Lines{kIndent + "REM Name"});
    EXPECT_EQ(editor.instrCount(), 0);
}

TEST(Editor, LabelsAndJumpsFollowTheLinesAsTheyMove)
{
    Editor editor;
    editor.newProgram();
    editor.instruction(cmd("Command1"), "1");       // 0: A = 1
    editor.label(" 0");                             //    L1:
    editor.instruction(cmd("Command27"), "");       // 1: A = A + 1
    editor.instruction(cmd("Command57"), "");       // 2: Print A
    editor.instruction(cmd("Command23"), "1");      // 3: If A>B Goto L1
    editor.instruction(cmd("Command17"), "2");      // 4: Goto L2 (not yet defined)
    editor.label("1");                              //    L2:
    editor.instruction(cmd("Command54"), "");       // 5: End
    EXPECT_EQ(editor.list().lines(),
              (Lines{"0x0101  A = 1\n\r", kIndent + "L1:", "0x2800  A = A + 1 ",
                     "0x4200  Print A ", "0x2301  If A>B Goto L1:", "0x2005  Goto L2:",
                     kIndent + "L2:", "0x4900  End "}));

    // One more instruction before label 1: both targets move.
    editor.select(0);
    editor.insert();
    editor.instruction(cmd("Command2"), "7");
    EXPECT_EQ(editor.list().line(0), "0x0207  B = 7");
    EXPECT_EQ(editor.list().line(5), "0x2302  If A>B Goto L1:");
    EXPECT_EQ(editor.list().line(6), "0x2006  Goto L2:");

    // Deleting label 1's line leaves its last address in the table.
    editor.select(2);
    editor.deleteLine();
    EXPECT_EQ(editor.list().line(4), "0x2302  If A>B Goto L1:");
    // Deleting an instruction above label 2 pulls it back.
    editor.select(3);
    editor.deleteLine();
    EXPECT_EQ(editor.list().line(4), "0x2005  Goto L2:");
    EXPECT_FALSE(editor.farJump());
}

TEST(Editor, LoadMatchesStoringEachLine)
{
    const Lines lines{"0x2000  Goto L2:", kIndent + "L1:", "0x4A00  Nop ", kIndent + "L2:",
                      "0x2100  Gosub L1:", kIndent + "REM x"};
    Editor replayed;
    replayed.newProgram();
    for (const std::string& line : lines)
        replayed.storeLine(line);

    Editor loaded;
    loaded.select(0);
    EXPECT_EQ(loaded.load(lines), " 1");
    EXPECT_EQ(loaded.list().lines(), replayed.list().lines());
    EXPECT_EQ(loaded.list().line(0), "0x2002  Goto L2:");
    EXPECT_EQ(loaded.writePos(), replayed.writePos());
    EXPECT_EQ(loaded.instrCount(), 6);
    EXPECT_EQ(loaded.instrCount(), replayed.instrCount());
    EXPECT_FALSE(loaded.selection());
    for (int label = 0; label < LabelTable::kLabelCount; ++label)
        EXPECT_EQ(loaded.labels().address(label), replayed.labels().address(label));
}

TEST(Editor, StaleTwoDigitLabelBeyond255IsReportedNotSpilled)
{
    // InstrCount only grows, so a label made late in a long session can carry an
    // address above 255 once its line is gone.
    Editor editor;
    nops(editor, 300);
    editor.label("9");  // L10 at 300
    editor.select(300);
    editor.deleteLine();
    editor.instruction(cmd("Command17"), "10");
    EXPECT_EQ(editor.list().lines().back(), "0x202C  Goto L10:");
    ASSERT_TRUE(editor.farJump());
    EXPECT_EQ(editor.farJump()->address, 300);
}

/*
 * Checks the command table: one row per Op, each found again by command() as the very same row.
 * Each instruction row is also found by its opcode through instruction(). Rows that are not
 * instructions carry opcode 0. Captions and line texts are compared byte for byte, and BoxTexts
 * starts with a fixed text per box.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "editor/commandtable.h"

using namespace nubric;

TEST(CommandTable, OneRowPerOpAndEveryOpcodeOnce)
{
    std::set<Op> ops;
    std::set<int> opcodes;
    int instructions = 0;
    for (const Command& row : commandTable()) {
        // The insert's second member is false on a duplicate op.
        EXPECT_TRUE(ops.insert(row.op).second) << static_cast<int>(row.op);
        EXPECT_EQ(&command(row.op), &row);
        // Non-instruction rows, such as Label and Remark, carry opcode 0 and skip the instruction
        // checks.
        if (!row.isInstruction()) {
            EXPECT_EQ(row.opcode(), 0);
            continue;
        }
        ++instructions;
        EXPECT_TRUE(row.lineText.starts_with("  ")) << row.caption;
        // An instruction's opcode is its Op's own value, so instruction() looks it up in the same
        // numbering.
        EXPECT_EQ(row.opcode(), static_cast<int>(row.op));
        EXPECT_EQ(instruction(row.opcode()), &row);
        EXPECT_TRUE(opcodes.insert(row.opcode()).second) << row.caption;
        // A Fixed command takes no box text, and every other instruction takes one.
        EXPECT_EQ(row.kind == CommandKind::Fixed, row.box == Box::None) << row.caption;
        // Jump kind holds exactly for opcodes 0x20 to 0x26.
        EXPECT_EQ(row.kind == CommandKind::Jump, row.opcode() >= 0x20 && row.opcode() <= 0x26)
            << row.caption;
    }
    EXPECT_EQ(instructions, 56);
    EXPECT_EQ(command(Op::Label).kind, CommandKind::Label);
    EXPECT_EQ(command(Op::Remark).kind, CommandKind::Remark);

    // Opcodes that no row uses; instruction() answers nullptr for each of them.
    for (int unused : {0x00, 0x05, 0x06, 0x07, 0x0C, 0x0F, 0x14, 0x17, 0x1C, 0x1F, 0x27, 0x46, 0x47, 0x4B, 0xFF}) {
        EXPECT_EQ(opcodes.count(unused), 0u) << unused;
        EXPECT_EQ(instruction(static_cast<std::uint8_t>(unused)), nullptr) << unused;
    }
}

TEST(CommandTable, CaptionsKeepTheirOddBlanks)
{
    EXPECT_EQ(command(Op::DelayMicroseconds).caption, "Delay \xB5s = ");
    EXPECT_EQ(command(Op::DelaySeconds).caption, "Delay s =  ");
    EXPECT_EQ(command(Op::Multiply).caption, "A = A *  B");
    EXPECT_EQ(command(Op::AFromPin0).caption, " A = Piin0");
    EXPECT_EQ(command(Op::Not).lineText, "  A = A NOT A ");
    EXPECT_EQ(command(Op::Label).caption, "Label L");
    EXPECT_EQ(command(Op::Remark).caption, "Rem");
    EXPECT_EQ(command(Op::IfGreaterGoto).box, Box::Branches);
    EXPECT_EQ(command(Op::Goto).box, Box::Labels);
}

TEST(BoxTexts, StartAtTheTextsTheBoxesShowAtStartUp)
{
    const BoxTexts boxes;
    const std::pair<Box, const char*> starts[] = {
        {Box::Registers, "1"}, {Box::Ports, "255"},  {Box::PwmAndLogic, "1"}, {Box::Delays, "100"},
        {Box::Labels, "0"},    {Box::Branches, "1"}, {Box::Remark, "Name"},   {Box::None, ""},
    };
    for (const auto& [box, text] : starts) {
        EXPECT_EQ(boxes[box], text);
        EXPECT_EQ(BoxTexts::startText(box), text);
    }
    BoxTexts changed;
    // Setting Box::None is ignored, so the texts stay equal to the start texts.
    changed.set(Box::None, "ignored");
    EXPECT_EQ(changed, boxes);
}

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "editor/commandtable.h"

using namespace nubric;

TEST(CommandTable, CoversEveryInstructionButtonOnce)
{
    std::set<std::string> buttons;
    std::set<int> opcodes;
    int instructions = 0;
    for (const Command& command : commandTable()) {
        EXPECT_TRUE(buttons.insert(std::string(command.button)).second) << command.button;
        EXPECT_TRUE(command.lineText.starts_with("  ")) << command.button;
        EXPECT_EQ(findCommand(command.button), &command);
        const bool instruction = command.kind == CommandKind::Constant
            || command.kind == CommandKind::Jump || command.kind == CommandKind::Fixed;
        if (!instruction)
            continue;
        ++instructions;
        EXPECT_TRUE(opcodes.insert(command.opcode).second) << command.button;
        EXPECT_EQ(command.kind == CommandKind::Fixed, command.box == Box::None) << command.button;
        EXPECT_EQ(command.kind == CommandKind::Jump, command.opcode >= 0x20 && command.opcode <= 0x26)
            << command.button;
    }
    EXPECT_EQ(instructions, 56);

    // Every grid button but the editing, file and download buttons.
    std::set<std::string> expected;
    for (int n = 1; n <= 65; ++n) {
        if (n != 9 && n != 10 && (n < 60 || n == 64))
            expected.insert("Command" + std::to_string(n));
    }
    EXPECT_EQ(buttons, expected);

    for (int unused : {0x00, 0x05, 0x06, 0x07, 0x0C, 0x0F, 0x14, 0x17, 0x1C, 0x1F, 0x27, 0x46, 0x47, 0x4B})
        EXPECT_EQ(opcodes.count(unused), 0u) << unused;
}

TEST(CommandTable, CaptionsKeepTheirOddBlanks)
{
    EXPECT_EQ(findCommand("Command11")->caption, "Delay \xB5s = ");
    EXPECT_EQ(findCommand("Command13")->caption, "Delay s =  ");
    EXPECT_EQ(findCommand("Command32")->caption, "A = A *  B");
    EXPECT_EQ(findCommand("Command47")->caption, " A = Piin0");
    EXPECT_EQ(findCommand("Command18")->caption, "Label L");
    EXPECT_EQ(findCommand("Command55")->caption, "Rem");
    EXPECT_EQ(findCommand("Command60"), nullptr);
    EXPECT_EQ(boxName(findCommand("Command23")->box), "Text6");
}

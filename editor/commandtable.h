#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nubric {

// The box a command reads its number or text from.
enum class Box { None, Text1, Text2, Text3, Text4, Text5, Text6, Text7 };

enum class CommandKind {
    Constant,  // operand from a constant box, read with Zahl
    Jump,      // operand is the address of the label numbered in a label box
    Fixed,     // operand 0
    Label,     // makes the next label line
    Remark,    // makes a remark line
};

// One button of the instruction grid.
struct Command {
    std::string_view button;    // object name of the button, "Command23"
    std::string_view caption;   // single-byte text on the button
    CommandKind kind;
    std::uint8_t opcode;        // 0 for the label and remark commands
    Box box;
    std::string_view lineText;  // single-byte text after the code word
};

// The 56 instructions followed by the label and remark commands.
std::span<const Command> commandTable();
// The command a button carries, or nullptr.
const Command* findCommand(std::string_view button);
// "Text1" ... "Text7"; empty for Box::None.
std::string_view boxName(Box box);

}  // namespace nubric

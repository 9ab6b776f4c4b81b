#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/boxtexts.h"
#include "editor/instructioneffect.h"

namespace nubric {

// Every command button by what it does: the instructions by their opcode, and
// the two pseudo-lines that never reach the board after them.
enum class Op : std::uint16_t {
    SetA = 0x01, SetB = 0x02, SetC = 0x03, SetD = 0x04,
    SetPout = 0x08, SetPdir = 0x09, SetPullup = 0x0A, SetPulldown = 0x0B,
    SetPwm1 = 0x10, SetPwm2 = 0x11, AndValue = 0x12, OrValue = 0x13,
    DelayMicroseconds = 0x18, DelayMilliseconds = 0x19, DelaySeconds = 0x1A, DelayMinutes = 0x1B,
    Goto = 0x20, Gosub = 0x21, IfEqualGoto = 0x22, IfGreaterGoto = 0x23, IfLessGoto = 0x24,
    CGoto = 0x25, DGoto = 0x26,
    Increment = 0x28, Decrement = 0x29, Add = 0x2A, Subtract = 0x2B, Multiply = 0x2C,
    Divide = 0x2D, And = 0x2E, Or = 0x2F, Xor = 0x30, ShiftLeft = 0x31, ShiftRight = 0x32,
    Not = 0x33, BFromA = 0x34, AFromB = 0x35, CFromA = 0x36, AFromC = 0x37, DFromA = 0x38,
    AFromD = 0x39, AFromMemory = 0x3A, MemoryFromA = 0x3B, AFromAd0 = 0x3C, AFromAd1 = 0x3D,
    AFromAd2 = 0x3E, AFromPin = 0x3F, AFromPin0 = 0x40, Input = 0x41, Print = 0x42,
    Pwm1FromA = 0x43, Pwm2FromA = 0x44, PoutFromA = 0x45, Return = 0x48, End = 0x49, Nop = 0x4A,
    Label = 0x100,
    Remark = 0x101,
};

enum class CommandKind {
    Constant,  // operand from a constant box, read with operandByte
    Jump,      // operand is the address of the label numbered in a label box
    Fixed,     // operand 0
    Label,     // makes the next label line
    Remark,    // makes a remark line
};

// One command button of the instruction grid.
struct Command {
    Op op;
    std::string_view caption;   // single-byte text on the button
    CommandKind kind;
    Box box;                    // the box it reads
    std::string_view lineText;  // single-byte text after the code word
    Effect effect;              // what it does on the board; None for the label and remark commands

    // The opcode byte; 0 for the label and remark commands.
    std::uint8_t opcode() const;
    bool isInstruction() const;
};

// The 56 instructions followed by the label and remark commands.
std::span<const Command> commandTable();
// The command of an op.
const Command& command(Op op);
// The instruction with that opcode; null for an opcode the table does not know.
const Command* instruction(std::uint8_t opcode);

}  // namespace nubric

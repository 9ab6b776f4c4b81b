#include "editor/commandtable.h"

#include <array>
#include <stdexcept>

namespace nubric {

namespace {

using K = CommandKind;

// Captions and line texts are the board tool's own, blanks included; "\xB5" is
// the single-byte micro sign.
constexpr std::array kCommands{
    Command{Op::SetA, "A = ", K::Constant, Box::Registers, "  A = "},
    Command{Op::SetB, "B = ", K::Constant, Box::Registers, "  B = "},
    Command{Op::SetC, "C = ", K::Constant, Box::Registers, "  C = "},
    Command{Op::SetD, "D = ", K::Constant, Box::Registers, "  D = "},
    Command{Op::SetPout, "Pout = ", K::Constant, Box::Ports, "  Pout = "},
    Command{Op::SetPdir, "Pdir = ", K::Constant, Box::Ports, "  Pdir = "},
    Command{Op::SetPullup, "Pullup = ", K::Constant, Box::Ports, "  Pullup = "},
    Command{Op::SetPulldown, "Pulldown =", K::Constant, Box::Ports, "  Pulldown = "},
    Command{Op::SetPwm1, "PWM1 = ", K::Constant, Box::PwmAndLogic, "  PWM1 = "},
    Command{Op::SetPwm2, "PWM2 = ", K::Constant, Box::PwmAndLogic, "  PWM2 = "},
    Command{Op::AndValue, "A = A And ", K::Constant, Box::PwmAndLogic, "  A = A AND "},
    Command{Op::OrValue, "A = A OR ", K::Constant, Box::PwmAndLogic, "  A = A OR "},
    Command{Op::DelayMicroseconds, "Delay \xB5s = ", K::Constant, Box::Delays, "  Delay \xB5s = "},
    Command{Op::DelayMilliseconds, "Delay ms = ", K::Constant, Box::Delays, "  Delay ms = "},
    Command{Op::DelaySeconds, "Delay s =  ", K::Constant, Box::Delays, "  Delay s = "},
    Command{Op::DelayMinutes, "Delay min = ", K::Constant, Box::Delays, "  Delay min = "},

    Command{Op::Goto, "Goto L", K::Jump, Box::Labels, "  Goto L"},
    Command{Op::Gosub, "Gosub L", K::Jump, Box::Labels, "  Gosub L"},
    Command{Op::IfEqualGoto, "If A=B Goto L", K::Jump, Box::Labels, "  If A=B Goto L"},
    Command{Op::IfGreaterGoto, "If A>B Goto L", K::Jump, Box::Branches, "  If A>B Goto L"},
    Command{Op::IfLessGoto, "If A<B Goto L", K::Jump, Box::Branches, "  If A<B Goto L"},
    Command{Op::CGoto, "C*Goto L", K::Jump, Box::Branches, "  C*Goto L"},
    Command{Op::DGoto, "D*Goto L", K::Jump, Box::Branches, "  D*Goto L"},

    Command{Op::Increment, "A = A + 1", K::Fixed, Box::None, "  A = A + 1 "},
    Command{Op::Decrement, "A = A - 1", K::Fixed, Box::None, "  A = A - 1 "},
    Command{Op::Add, "A = A + B", K::Fixed, Box::None, "  A = A + B "},
    Command{Op::Subtract, "A = A - B", K::Fixed, Box::None, "  A = A - B "},
    Command{Op::Multiply, "A = A *  B", K::Fixed, Box::None, "  A = A * B "},
    Command{Op::Divide, "A = A / B", K::Fixed, Box::None, "  A = A / B "},
    Command{Op::And, "A = A AND B", K::Fixed, Box::None, "  A = A AND B "},
    Command{Op::Or, "A = A OR  B", K::Fixed, Box::None, "  A = A OR B "},
    Command{Op::Xor, "A = A XOR B", K::Fixed, Box::None, "  A = A XOR B "},
    Command{Op::ShiftLeft, "A = A Shl 1", K::Fixed, Box::None, "  A = A Shl 1 "},
    Command{Op::ShiftRight, "A = A Shr 1", K::Fixed, Box::None, "  A = A Shr 1 "},
    Command{Op::Not, "A = NOT A ", K::Fixed, Box::None, "  A = A NOT A "},
    Command{Op::BFromA, "B = A ", K::Fixed, Box::None, "  B = A "},
    Command{Op::AFromB, "A = B", K::Fixed, Box::None, "  A = B "},
    Command{Op::CFromA, "C = A ", K::Fixed, Box::None, "  C = A "},
    Command{Op::AFromC, "A = C", K::Fixed, Box::None, "  A = C "},
    Command{Op::DFromA, "D = A ", K::Fixed, Box::None, "  D = A "},
    Command{Op::AFromD, "A = D", K::Fixed, Box::None, "  A = D "},
    Command{Op::AFromMemory, "A = [B+]", K::Fixed, Box::None, "  A = [B+] "},
    Command{Op::MemoryFromA, "[B+] = A ", K::Fixed, Box::None, "  [B+] = A "},
    Command{Op::AFromAd0, "A = AD0", K::Fixed, Box::None, "  A = AD0 "},
    Command{Op::AFromAd1, "A = AD1", K::Fixed, Box::None, "  A = AD1 "},
    Command{Op::AFromAd2, "A=AD2", K::Fixed, Box::None, "  A = AD2 "},
    Command{Op::AFromPin, "A = Pin", K::Fixed, Box::None, "  A = Pin "},
    Command{Op::AFromPin0, " A = Piin0", K::Fixed, Box::None, "  A = Pin0 "},
    Command{Op::Input, "Input A", K::Fixed, Box::None, "  Input A "},
    Command{Op::Print, "Print A", K::Fixed, Box::None, "  Print A "},
    Command{Op::Pwm1FromA, "PWM1 = A", K::Fixed, Box::None, "  PWM1 = A "},
    Command{Op::Pwm2FromA, "PWM2 = A ", K::Fixed, Box::None, "  PWM2 = A "},
    Command{Op::PoutFromA, "Pout = A", K::Fixed, Box::None, "  Pout = A "},
    Command{Op::Return, "Return", K::Fixed, Box::None, "  Return "},
    Command{Op::End, "End", K::Fixed, Box::None, "  End "},
    Command{Op::Nop, "Nop", K::Fixed, Box::None, "  Nop "},

    Command{Op::Label, "Label L", K::Label, Box::Labels, "L"},
    Command{Op::Remark, "Rem", K::Remark, Box::Remark, "REM "},
};

}  // namespace

std::uint8_t Command::opcode() const
{
    return isInstruction() ? static_cast<std::uint8_t>(op) : 0;
}

bool Command::isInstruction() const
{
    return kind == CommandKind::Constant || kind == CommandKind::Jump || kind == CommandKind::Fixed;
}

std::span<const Command> commandTable()
{
    return kCommands;
}

const Command& command(Op op)
{
    for (const Command& candidate : kCommands) {
        if (candidate.op == op)
            return candidate;
    }
    // Every Op has its row; a missing one is a fault in the table above.
    throw std::logic_error("command: no row for an op");
}

}  // namespace nubric

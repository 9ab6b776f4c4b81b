/*
 * Defines the command table: one row per button, giving its op, caption, kind, box, line text and
 * effect. The 56 instruction rows come before the Label and Remark rows. Captions are only what
 * the buttons show and may differ in spacing from the line texts that lines are built from. A
 * compile-time check ties instructions to effects one to one. Lookup by op is a linear search, and
 * lookup by opcode goes through a 256-entry table built on first use from the instruction rows.
 */
#include "editor/commandtable.h"

#include <array>
#include <stdexcept>

namespace nubric {

namespace {

using K = CommandKind;
using E = Effect;

// Captions and line texts are the board tool's own, blanks included; "\xB5" is
// the single-byte micro sign.
constexpr std::array kCommands{
    Command{Op::SetA, "A = ", K::Constant, Box::Registers, "  A = ", E::LoadA},
    Command{Op::SetB, "B = ", K::Constant, Box::Registers, "  B = ", E::LoadB},
    Command{Op::SetC, "C = ", K::Constant, Box::Registers, "  C = ", E::LoadC},
    Command{Op::SetD, "D = ", K::Constant, Box::Registers, "  D = ", E::LoadD},
    Command{Op::SetPout, "Pout = ", K::Constant, Box::Ports, "  Pout = ", E::LoadPout},
    Command{Op::SetPdir, "Pdir = ", K::Constant, Box::Ports, "  Pdir = ", E::LoadPdir},
    Command{Op::SetPullup, "Pullup = ", K::Constant, Box::Ports, "  Pullup = ", E::LoadPullup},
    Command{Op::SetPulldown, "Pulldown =", K::Constant, Box::Ports, "  Pulldown = ", E::LoadPulldown},
    Command{Op::SetPwm1, "PWM1 = ", K::Constant, Box::PwmAndLogic, "  PWM1 = ", E::LoadPwm1},
    Command{Op::SetPwm2, "PWM2 = ", K::Constant, Box::PwmAndLogic, "  PWM2 = ", E::LoadPwm2},
    Command{Op::AndValue, "A = A And ", K::Constant, Box::PwmAndLogic, "  A = A AND ", E::AndNumber},
    Command{Op::OrValue, "A = A OR ", K::Constant, Box::PwmAndLogic, "  A = A OR ", E::OrNumber},
    Command{Op::DelayMicroseconds, "Delay \xB5s = ", K::Constant, Box::Delays, "  Delay \xB5s = ", E::WaitMicroseconds},
    Command{Op::DelayMilliseconds, "Delay ms = ", K::Constant, Box::Delays, "  Delay ms = ", E::WaitMilliseconds},
    Command{Op::DelaySeconds, "Delay s =  ", K::Constant, Box::Delays, "  Delay s = ", E::WaitSeconds},
    Command{Op::DelayMinutes, "Delay min = ", K::Constant, Box::Delays, "  Delay min = ", E::WaitMinutes},

    Command{Op::Goto, "Goto L", K::Jump, Box::Labels, "  Goto L", E::Jump},
    Command{Op::Gosub, "Gosub L", K::Jump, Box::Labels, "  Gosub L", E::Call},
    Command{Op::IfEqualGoto, "If A=B Goto L", K::Jump, Box::Labels, "  If A=B Goto L", E::JumpIfEqual},
    Command{Op::IfGreaterGoto, "If A>B Goto L", K::Jump, Box::Branches, "  If A>B Goto L", E::JumpIfGreater},
    Command{Op::IfLessGoto, "If A<B Goto L", K::Jump, Box::Branches, "  If A<B Goto L", E::JumpIfLess},
    Command{Op::CGoto, "C*Goto L", K::Jump, Box::Branches, "  C*Goto L", E::CountDownC},
    Command{Op::DGoto, "D*Goto L", K::Jump, Box::Branches, "  D*Goto L", E::CountDownD},

    Command{Op::Increment, "A = A + 1", K::Fixed, Box::None, "  A = A + 1 ", E::Increment},
    Command{Op::Decrement, "A = A - 1", K::Fixed, Box::None, "  A = A - 1 ", E::Decrement},
    Command{Op::Add, "A = A + B", K::Fixed, Box::None, "  A = A + B ", E::Add},
    Command{Op::Subtract, "A = A - B", K::Fixed, Box::None, "  A = A - B ", E::Subtract},
    Command{Op::Multiply, "A = A *  B", K::Fixed, Box::None, "  A = A * B ", E::Multiply},
    Command{Op::Divide, "A = A / B", K::Fixed, Box::None, "  A = A / B ", E::Divide},
    Command{Op::And, "A = A AND B", K::Fixed, Box::None, "  A = A AND B ", E::AndB},
    Command{Op::Or, "A = A OR  B", K::Fixed, Box::None, "  A = A OR B ", E::OrB},
    Command{Op::Xor, "A = A XOR B", K::Fixed, Box::None, "  A = A XOR B ", E::XorB},
    Command{Op::ShiftLeft, "A = A Shl 1", K::Fixed, Box::None, "  A = A Shl 1 ", E::ShiftLeft},
    Command{Op::ShiftRight, "A = A Shr 1", K::Fixed, Box::None, "  A = A Shr 1 ", E::ShiftRight},
    Command{Op::Not, "A = NOT A ", K::Fixed, Box::None, "  A = A NOT A ", E::Invert},
    Command{Op::BFromA, "B = A ", K::Fixed, Box::None, "  B = A ", E::CopyAToB},
    Command{Op::AFromB, "A = B", K::Fixed, Box::None, "  A = B ", E::CopyBToA},
    Command{Op::CFromA, "C = A ", K::Fixed, Box::None, "  C = A ", E::CopyAToC},
    Command{Op::AFromC, "A = C", K::Fixed, Box::None, "  A = C ", E::CopyCToA},
    Command{Op::DFromA, "D = A ", K::Fixed, Box::None, "  D = A ", E::CopyAToD},
    Command{Op::AFromD, "A = D", K::Fixed, Box::None, "  A = D ", E::CopyDToA},
    Command{Op::AFromMemory, "A = [B+]", K::Fixed, Box::None, "  A = [B+] ", E::ReadMemory},
    Command{Op::MemoryFromA, "[B+] = A ", K::Fixed, Box::None, "  [B+] = A ", E::WriteMemory},
    Command{Op::AFromAd0, "A = AD0", K::Fixed, Box::None, "  A = AD0 ", E::ReadAd0},
    Command{Op::AFromAd1, "A = AD1", K::Fixed, Box::None, "  A = AD1 ", E::ReadAd1},
    Command{Op::AFromAd2, "A=AD2", K::Fixed, Box::None, "  A = AD2 ", E::ReadAd2},
    Command{Op::AFromPin, "A = Pin", K::Fixed, Box::None, "  A = Pin ", E::ReadPins},
    Command{Op::AFromPin0, " A = Piin0", K::Fixed, Box::None, "  A = Pin0 ", E::ReadPin0},
    Command{Op::Input, "Input A", K::Fixed, Box::None, "  Input A ", E::Input},
    Command{Op::Print, "Print A", K::Fixed, Box::None, "  Print A ", E::Print},
    Command{Op::Pwm1FromA, "PWM1 = A", K::Fixed, Box::None, "  PWM1 = A ", E::CopyAToPwm1},
    Command{Op::Pwm2FromA, "PWM2 = A ", K::Fixed, Box::None, "  PWM2 = A ", E::CopyAToPwm2},
    Command{Op::PoutFromA, "Pout = A", K::Fixed, Box::None, "  Pout = A ", E::CopyAToPout},
    Command{Op::Return, "Return", K::Fixed, Box::None, "  Return ", E::Return},
    Command{Op::End, "End", K::Fixed, Box::None, "  End ", E::End},
    Command{Op::Nop, "Nop", K::Fixed, Box::None, "  Nop ", E::Nothing},

    Command{Op::Label, "Label L", K::Label, Box::Labels, "L", E::None},
    Command{Op::Remark, "Rem", K::Remark, Box::Remark, "REM ", E::None},
};

// Constant, Jump and Fixed rows are board instructions with an opcode byte; Label and Remark rows
// are not.
constexpr bool instructionKind(CommandKind kind)
{
    return kind == K::Constant || kind == K::Jump || kind == K::Fixed;
}

// An instruction cannot be encoded without an effect the model carries out:
// every instruction names one, every effect is named by one instruction, and
// the label and remark commands name none.
constexpr bool everyInstructionModelled()
{
    // named counts rows per effect, indexed by the effect's numeric value.
    std::array<int, kEffectCount> named{};
    for (const Command& row : kCommands) {
        // Fails for an instruction row whose effect is None, and for a Label or Remark row that
        // names a real effect.
        if (instructionKind(row.kind) == (row.effect == E::None))
            return false;
        ++named[static_cast<std::size_t>(row.effect)];
    }
    // Slot 0 is not checked; every effect from 1 upward must be named by exactly one row, so a
    // duplicated or unused effect fails.
    for (std::size_t i = 1; i < kEffectCount; ++i) {
        if (named[i] != 1)
            return false;
    }
    return true;
}
// A table that breaks the rule stops the build instead of failing at run time.
static_assert(everyInstructionModelled(), "each instruction names its own effect");

// The instruction of each opcode byte, built once from the rows above.
const std::array<const Command*, 256>& byOpcode()
{
    // The static local is initialised once on first call, and C++ makes that initialisation
    // thread-safe. The pointers point into kCommands, which has static storage. Opcodes with no
    // row, such as 0x00 or 0x05, stay null.
    static const std::array<const Command*, 256> table = [] {
        std::array<const Command*, 256> built{};
        for (const Command& row : kCommands) {
            // Only instructions are entered; the Label (0x100) and Remark (0x101) ops would index
            // past the 256 entries.
            if (instructionKind(row.kind))
                built[static_cast<std::size_t>(row.op)] = &row;
        }
        return built;
    }();
    return table;
}

}  // namespace

std::uint8_t Command::opcode() const
{
    // Instruction ops all fit in a byte, for example Goto gives 0x20; Label and Remark report 0.
    return isInstruction() ? static_cast<std::uint8_t>(op) : 0;
}

bool Command::isInstruction() const
{
    return instructionKind(kind);
}

std::span<const Command> commandTable()
{
    // The span views static storage, so callers may keep it for the program's lifetime.
    return kCommands;
}

const Command& command(Op op)
{
    // A linear search over 58 rows.
    for (const Command& candidate : kCommands) {
        if (candidate.op == op)
            return candidate;
    }
    // Every Op has its row; a missing one is a fault in the table above.
    throw std::logic_error("command: no row for an op");
}

const Command* instruction(std::uint8_t opcode)
{
    // Any byte value is a valid index into the 256 entries; for example, 0x20 gives the Goto row
    // and 0x05 gives null.
    return byOpcode()[opcode];
}

}  // namespace nubric

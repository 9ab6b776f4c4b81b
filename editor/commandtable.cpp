#include "editor/commandtable.h"

#include <array>

namespace nubric {

namespace {

using K = CommandKind;

// Captions and line texts are the board tool's own, blanks included; "\xB5" is
// the single-byte micro sign.
constexpr std::array kCommands{
    Command{"Command1", "A = ", K::Constant, 0x01, Box::Text1, "  A = "},
    Command{"Command2", "B = ", K::Constant, 0x02, Box::Text1, "  B = "},
    Command{"Command3", "C = ", K::Constant, 0x03, Box::Text1, "  C = "},
    Command{"Command4", "D = ", K::Constant, 0x04, Box::Text1, "  D = "},
    Command{"Command5", "Pout = ", K::Constant, 0x08, Box::Text2, "  Pout = "},
    Command{"Command6", "Pdir = ", K::Constant, 0x09, Box::Text2, "  Pdir = "},
    Command{"Command7", "Pullup = ", K::Constant, 0x0A, Box::Text2, "  Pullup = "},
    Command{"Command8", "Pulldown =", K::Constant, 0x0B, Box::Text2, "  Pulldown = "},
    Command{"Command31", "PWM1 = ", K::Constant, 0x10, Box::Text3, "  PWM1 = "},
    Command{"Command30", "PWM2 = ", K::Constant, 0x11, Box::Text3, "  PWM2 = "},
    Command{"Command29", "A = A And ", K::Constant, 0x12, Box::Text3, "  A = A AND "},
    Command{"Command28", "A = A OR ", K::Constant, 0x13, Box::Text3, "  A = A OR "},
    Command{"Command11", "Delay \xB5s = ", K::Constant, 0x18, Box::Text4, "  Delay \xB5s = "},
    Command{"Command12", "Delay ms = ", K::Constant, 0x19, Box::Text4, "  Delay ms = "},
    Command{"Command13", "Delay s =  ", K::Constant, 0x1A, Box::Text4, "  Delay s = "},
    Command{"Command14", "Delay min = ", K::Constant, 0x1B, Box::Text4, "  Delay min = "},

    Command{"Command17", "Goto L", K::Jump, 0x20, Box::Text5, "  Goto L"},
    Command{"Command16", "Gosub L", K::Jump, 0x21, Box::Text5, "  Gosub L"},
    Command{"Command15", "If A=B Goto L", K::Jump, 0x22, Box::Text5, "  If A=B Goto L"},
    Command{"Command23", "If A>B Goto L", K::Jump, 0x23, Box::Text6, "  If A>B Goto L"},
    Command{"Command22", "If A<B Goto L", K::Jump, 0x24, Box::Text6, "  If A<B Goto L"},
    Command{"Command21", "C*Goto L", K::Jump, 0x25, Box::Text6, "  C*Goto L"},
    Command{"Command20", "D*Goto L", K::Jump, 0x26, Box::Text6, "  D*Goto L"},

    Command{"Command27", "A = A + 1", K::Fixed, 0x28, Box::None, "  A = A + 1 "},
    Command{"Command26", "A = A - 1", K::Fixed, 0x29, Box::None, "  A = A - 1 "},
    Command{"Command25", "A = A + B", K::Fixed, 0x2A, Box::None, "  A = A + B "},
    Command{"Command24", "A = A - B", K::Fixed, 0x2B, Box::None, "  A = A - B "},
    Command{"Command32", "A = A *  B", K::Fixed, 0x2C, Box::None, "  A = A * B "},
    Command{"Command33", "A = A / B", K::Fixed, 0x2D, Box::None, "  A = A / B "},
    Command{"Command34", "A = A AND B", K::Fixed, 0x2E, Box::None, "  A = A AND B "},
    Command{"Command35", "A = A OR  B", K::Fixed, 0x2F, Box::None, "  A = A OR B "},
    Command{"Command36", "A = A XOR B", K::Fixed, 0x30, Box::None, "  A = A XOR B "},
    Command{"Command19", "A = A Shl 1", K::Fixed, 0x31, Box::None, "  A = A Shl 1 "},
    Command{"Command38", "A = A Shr 1", K::Fixed, 0x32, Box::None, "  A = A Shr 1 "},
    Command{"Command39", "A = NOT A ", K::Fixed, 0x33, Box::None, "  A = A NOT A "},
    Command{"Command40", "B = A ", K::Fixed, 0x34, Box::None, "  B = A "},
    Command{"Command41", "A = B", K::Fixed, 0x35, Box::None, "  A = B "},
    Command{"Command37", "C = A ", K::Fixed, 0x36, Box::None, "  C = A "},
    Command{"Command43", "A = C", K::Fixed, 0x37, Box::None, "  A = C "},
    Command{"Command44", "D = A ", K::Fixed, 0x38, Box::None, "  D = A "},
    Command{"Command45", "A = D", K::Fixed, 0x39, Box::None, "  A = D "},
    Command{"Command46", "A = [B+]", K::Fixed, 0x3A, Box::None, "  A = [B+] "},
    Command{"Command42", "[B+] = A ", K::Fixed, 0x3B, Box::None, "  [B+] = A "},
    Command{"Command48", "A = AD0", K::Fixed, 0x3C, Box::None, "  A = AD0 "},
    Command{"Command49", "A = AD1", K::Fixed, 0x3D, Box::None, "  A = AD1 "},
    Command{"Command50", "A=AD2", K::Fixed, 0x3E, Box::None, "  A = AD2 "},
    Command{"Command51", "A = Pin", K::Fixed, 0x3F, Box::None, "  A = Pin "},
    Command{"Command47", " A = Piin0", K::Fixed, 0x40, Box::None, "  A = Pin0 "},
    Command{"Command58", "Input A", K::Fixed, 0x41, Box::None, "  Input A "},
    Command{"Command57", "Print A", K::Fixed, 0x42, Box::None, "  Print A "},
    Command{"Command56", "PWM1 = A", K::Fixed, 0x43, Box::None, "  PWM1 = A "},
    Command{"Command52", "PWM2 = A ", K::Fixed, 0x44, Box::None, "  PWM2 = A "},
    Command{"Command59", "Pout = A", K::Fixed, 0x45, Box::None, "  Pout = A "},
    Command{"Command53", "Return", K::Fixed, 0x48, Box::None, "  Return "},
    Command{"Command54", "End", K::Fixed, 0x49, Box::None, "  End "},
    Command{"Command64", "Nop", K::Fixed, 0x4A, Box::None, "  Nop "},

    Command{"Command18", "Label L", K::Label, 0x00, Box::Text5, "  L"},
    Command{"Command55", "Rem", K::Remark, 0x00, Box::Text7, "  REM "},
};

}  // namespace

std::span<const Command> commandTable()
{
    return kCommands;
}

const Command* findCommand(std::string_view button)
{
    for (const Command& command : kCommands) {
        if (command.button == button)
            return &command;
    }
    return nullptr;
}

std::string_view boxName(Box box)
{
    static constexpr std::array<std::string_view, 8> kNames{
        "", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};
    return kNames[static_cast<std::size_t>(box)];
}

}  // namespace nubric

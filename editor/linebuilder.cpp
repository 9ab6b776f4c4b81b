#include "editor/linebuilder.h"

#include <stdexcept>

#include "common/hextext.h"
#include "editor/zahl.h"

namespace nubric {

namespace {

constexpr std::string_view kPseudoIndent = "            ";  // twelve blanks, then the line text
constexpr std::uint8_t kLoadA = 0x01;  // "A = ", the one line that ends in LF CR

std::string codeWordText(unsigned codeWord)
{
    return "0x" + hexText(codeWord & 0xFFFF, 4);
}

}  // namespace

std::string instructionLine(const Command& command, std::string_view boxText,
                            const LabelTable& labels)
{
    unsigned operand = 0;
    switch (command.kind) {
    case CommandKind::Constant:
        operand = static_cast<unsigned>(Zahl(boxText));
        break;
    case CommandKind::Jump:
        // The low byte only; a target beyond it is reported before any download.
        operand = static_cast<unsigned>(labels.address(Zahl(boxText)) & 0xFF);
        break;
    case CommandKind::Fixed:
        break;
    case CommandKind::Label:
    case CommandKind::Remark:
        throw std::invalid_argument("instructionLine: not an instruction");
    }

    std::string line = codeWordText(command.opcode * 256u + operand);
    line += command.lineText;
    if (command.kind != CommandKind::Fixed)
        line += boxText;
    if (command.kind == CommandKind::Jump)
        line += ':';
    if (command.opcode == kLoadA)
        line += "\n\r";
    return line;
}

std::string labelLine(long long labelNumber)
{
    return std::string(kPseudoIndent) + "  L" + std::to_string(labelNumber) + ":";
}

std::string remarkLine(std::string_view remark)
{
    return std::string(kPseudoIndent) + "  REM " + std::string(remark);
}

}  // namespace nubric

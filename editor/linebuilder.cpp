/*
 * Builds the text of program lines: instruction lines from a command, its box text and the label
 * table, and label and remark pseudo-lines, which carry no code word and start with the indent.
 * The code word holds the opcode in its high byte and the operand in its low byte.
 */
#include "editor/linebuilder.h"

#include <stdexcept>

#include "common/operandbyte.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// The one line that ends in LF CR.
constexpr Op kLineWithBreak = Op::SetA;

}  // namespace

std::string instructionLine(const Command& command, std::string_view boxText,
                            const LabelTable& labels)
{
    unsigned operand = 0;
    switch (command.kind) {
    case CommandKind::Constant:
        operand = static_cast<unsigned>(operandByte(boxText));
        break;
    case CommandKind::Jump:
        // The low byte only; a target beyond it is reported before any download.
        operand = static_cast<unsigned>(labels.address(operandByte(boxText)) & 0xFF);
        break;
    case CommandKind::Fixed:
        break;
    case CommandKind::Label:
    case CommandKind::Remark:
        // Label and remark lines have no code word; they come from labelLine and remarkLine.
        throw std::invalid_argument("instructionLine: not an instruction");
    }

    // Opcode 0x20 with operand 5 makes code word 0x2005, written as "0x2005" before the line text.
    std::string line = codeWordText(command.opcode() * 256u + operand);
    line += command.lineText;
    // A fixed command reads no box, so its line ends with the line text.
    if (command.kind != CommandKind::Fixed)
        line += boxText;
    if (command.kind == CommandKind::Jump)
        line += ':';
    if (command.op == kLineWithBreak)
        line += "\n\r";
    return line;
}

std::string labelLine(long long labelNumber)
{
    // labelLine(7) gives the indent followed by "L7:", the form isLabelLine accepts.
    return std::string(kPseudoLineIndent) + std::string(command(Op::Label).lineText)
        + std::to_string(labelNumber) + ":";
}

std::string remarkLine(std::string_view remark)
{
    return std::string(kPseudoLineIndent) + std::string(command(Op::Remark).lineText)
        + std::string(remark);
}

}  // namespace nubric

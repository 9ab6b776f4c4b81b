/*
 * Works out where each label lands, writes the low byte of that address into every jump line, and
 * finds jumps whose target that byte cannot hold. resolveLabels builds the table in a first pass
 * and rewrites jumps in a second, so jumps before a label see it too.
 */
#include "editor/labelresolution.h"

#include <string>

#include "common/hextext.h"
#include "common/leadingvalue.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// An address of 300 (0x12C) keeps 44 (0x2C).
std::string addressDigits(long long address)
{
    // Only the low byte fits; findFarJump tells when that is not the whole address.
    return hexText(static_cast<std::uint64_t>(address & 0xFF), 2);
}

}  // namespace

LabelTable resolveLabels(ProgramList& list)
{
    LabelTable labels;
    long long pc = 0;
    for (const std::string& line : list.lines()) {
        if (isInstructionLine(line))
            ++pc;
        else if (const auto slot = definedLabel(line))
            labels.define(static_cast<double>(*slot), pc);
    }

    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::string& line = list.line(i);
        if (!isJumpLine(line))
            continue;
        // Keeps "0x" and the two opcode digits, puts the two address digits at positions 4 and 5,
        // and keeps everything from position 6.
        std::string rewritten = line.substr(0, 4) + addressDigits(labels.address(labelNumber(line)));
        if (line.size() > 6)
            rewritten.append(line, 6);
        if (rewritten != line)
            list.setLine(i, std::move(rewritten));
    }
    return labels;
}

std::optional<FarJump> findFarJump(const ProgramList& list, const LabelTable& labels)
{
    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::string& line = list.line(i);
        if (!isJumpLine(line))
            continue;
        const double number = labelNumber(line);
        const long long address = labels.address(number);
        if (address > kMaxJumpAddress)
            return FarJump{i, static_cast<long long>(roundHalfEven(number)), address};
    }
    return std::nullopt;
}

}  // namespace nubric

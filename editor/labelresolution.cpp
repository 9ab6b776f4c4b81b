#include "editor/labelresolution.h"

#include <string>

#include "common/hextext.h"
#include "common/leadingvalue.h"

namespace nubric {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view lastChars(std::string_view text, std::size_t n)
{
    return text.size() > n ? text.substr(text.size() - n) : text;
}

std::string addressDigits(long long address)
{
    // Only the low byte fits; findFarJump tells when that is not the whole address.
    return hexText(static_cast<std::uint64_t>(address & 0xFF), 2);
}

}  // namespace

bool isInstructionLine(std::string_view line)
{
    return line.starts_with("0x");
}

bool isJumpLine(std::string_view line)
{
    return isInstructionLine(line) && line.size() >= 4 && line[2] == '2' && line[3] >= '0'
        && line[3] <= '6';
}

bool isLabelLine(std::string_view line)
{
    if (isInstructionLine(line))
        return false;
    const std::string_view last = lastChars(line, 4);
    if (last.starts_with(" L"))
        return true;
    return last.size() == 4 && last[0] == 'L' && isDigit(last[1]) && isDigit(last[2])
        && last[3] == ':';
}

double labelNumber(std::string_view line)
{
    std::string_view t = lastChars(line, 3);
    if (t.starts_with('L'))
        t = t.substr(1, 1);
    return leadingValue(t);
}

void resolveLabels(ProgramList& list, LabelTable& labels)
{
    long long pc = 0;
    for (const std::string& line : list.lines()) {
        if (isInstructionLine(line))
            ++pc;
        else if (isLabelLine(line))
            labels.setAddress(labelNumber(line), pc);
    }

    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::string& line = list.line(i);
        if (!isJumpLine(line))
            continue;
        std::string rewritten = line.substr(0, 4) + addressDigits(labels.address(labelNumber(line)));
        if (line.size() > 6)
            rewritten.append(line, 6);
        if (rewritten != line)
            list.setLine(i, std::move(rewritten));
    }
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

#include "editor/programline.h"

#include "common/hextext.h"
#include "common/leadingvalue.h"
#include "editor/labeltable.h"

namespace nubric {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view lastChars(std::string_view text, std::size_t n)
{
    return text.size() > n ? text.substr(text.size() - n) : text;
}

}  // namespace

std::string codeWordText(unsigned codeWord)
{
    return "0x" + hexText(codeWord & 0xFFFF, 4);
}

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

std::optional<std::size_t> definedLabel(std::string_view line)
{
    if (!isLabelLine(line))
        return std::nullopt;
    return LabelTable::slot(labelNumber(line));
}

}  // namespace nubric

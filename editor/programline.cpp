/*
 * Builds and recognises the forms of program lines: instruction lines start with "0x" and a
 * four-digit code word, pseudo-lines with the indent. labelNumber serves label lines and jump
 * lines alike, reading only their last three characters.
 */
#include "editor/programline.h"

#include <algorithm>

#include "common/hextext.h"
#include "common/leadingvalue.h"
#include "editor/labeltable.h"

namespace nubric {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view lastChars(std::string_view text, std::size_t n)
{
    // A text of n characters or fewer comes back whole.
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
    // Opcode digits 20 to 26 mark a jump: the line starts with "0x20" up to "0x26".
    return isInstructionLine(line) && line.size() >= 4 && line[2] == '2' && line[3] >= '0'
        && line[3] <= '6';
}

bool isLabelLine(std::string_view line)
{
    if (!line.starts_with(kPseudoLineIndent))
        return false;
    line.remove_prefix(kPseudoLineIndent.size());
    // The shortest label line body is "L", one digit and ":".
    if (line.size() < 3 || line.front() != 'L' || line.back() != ':')
        return false;
    const std::string_view digits = line.substr(1, line.size() - 2);
    return std::all_of(digits.begin(), digits.end(), isDigit);
}

double labelNumber(std::string_view line)
{
    // "...L7:" leaves "7"; "...L42:" leaves "42:", whose leading value is read.
    std::string_view t = lastChars(line, 3);
    if (t.starts_with('L'))
        t = t.substr(1, 1);
    return leadingValue(t);
}

std::optional<std::size_t> definedLabel(std::string_view line)
{
    if (!isLabelLine(line))
        return std::nullopt;
    // slot turns numbers outside 0-90 into nothing.
    return LabelTable::slot(labelNumber(line));
}

}  // namespace nubric

#pragma once

#include <optional>
#include <string_view>

namespace nubric::test {

// The label a line defines, by the rule written out here rather than taken
// from the editor: not an instruction line, and ending in a blank, "L" and two
// more characters (the label is the digit after the "L", 0 for another
// character), or in "L", two digits and ":".
inline std::optional<int> labelDefinedBy(std::string_view line)
{
    if (line.starts_with("0x"))
        return std::nullopt;
    const std::string_view last = line.substr(line.size() > 4 ? line.size() - 4 : 0);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (last.starts_with(" L"))
        return last.size() == 4 && digit(last[2]) ? last[2] - '0' : 0;
    if (last.size() == 4 && last[0] == 'L' && digit(last[1]) && digit(last[2]) && last[3] == ':')
        return (last[1] - '0') * 10 + (last[2] - '0');
    return std::nullopt;
}

}  // namespace nubric::test

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// The shapes of program lines. A line's kind is never stored: it follows from
// its text by these rules, which every part of the tool reads alike.

// Label and remark lines begin with this; a file gives them back without it.
inline constexpr std::string_view kPseudoLineIndent = "              ";  // fourteen blanks
// What Insert leaves for the next stored line to fill.
inline constexpr std::string_view kPlaceholderLine = "         ";  // nine blanks

// "0x" and the code word as exactly four uppercase hexadecimal digits.
std::string codeWordText(unsigned codeWord);

// A line whose first two characters are "0x".
bool isInstructionLine(std::string_view line);
// An instruction line with one of the jump opcodes 0x20-0x26.
bool isJumpLine(std::string_view line);
// Fourteen blanks, "L", decimal digits and ":", and nothing else: the one form
// a label line was ever written in. A remark that ends like one is a remark.
bool isLabelLine(std::string_view line);
// The label number a label or jump line ends with ("L7:" gives 7, "L12:" 12).
double labelNumber(std::string_view line);
// The label table slot a label line defines; nothing for any other line and
// for a number outside the table.
std::optional<std::size_t> definedLabel(std::string_view line);

}  // namespace nubric

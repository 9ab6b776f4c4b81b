#pragma once

#include <string>
#include <string_view>

#include "editor/commandtable.h"
#include "editor/labeltable.h"

namespace nubric {

// The instruction line a button click stores: "0x", the code word as four
// uppercase hexadecimal digits, the line text and, for box commands, the box
// text as typed (a jump adds ":"). The "A = " line ends with LF CR.
// The command must be an instruction (Constant, Jump or Fixed).
std::string instructionLine(const Command& command, std::string_view boxText,
                            const LabelTable& labels);

// Fourteen blanks, "L", the label number, ":".
std::string labelLine(long long labelNumber);

// Fourteen blanks, "REM ", the remark.
std::string remarkLine(std::string_view remark);

}  // namespace nubric

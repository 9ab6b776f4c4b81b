#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/commandtable.h"

namespace nubric {

// What a click of the command makes of the text in its box, when that is not
// the number the text plainly reads as: the number rule's reading for a value
// (numberReadingNote), the label a jump goes to for a label number ("Goto
// L1000: goes to L0:, ..."). Nothing when the box says what the click uses,
// and for commands that read no number. Single-byte like the box.
std::optional<std::string> boxReadingNote(const Command& command, std::string_view boxText);

}  // namespace nubric

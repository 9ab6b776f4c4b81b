#pragma once

#include <string_view>

namespace nubric {

// Turns any text the user types for the board into one byte, 0-255, without a
// prefix being required: decimal for short texts, binary for four to eight
// characters of 0 and 1, hexadecimal (the last two characters) as soon as the
// text holds a character above "9". Never fails.
int operandByte(std::string_view text);

}  // namespace nubric

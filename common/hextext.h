#pragma once

#include <cstdint>
#include <string>

namespace nubric {

// Uppercase hexadecimal digits without leading zeros; 0 gives "0".
std::string hexText(std::uint64_t value);

// The value of one hexadecimal digit in either case, or -1 for any other character.
int hexDigitValue(char c);

}  // namespace nubric

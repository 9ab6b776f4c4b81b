#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nubric {

// Uppercase hexadecimal digits without leading zeros; 0 gives "0". With a
// width, zeros are put in front up to that many digits.
std::string hexText(std::uint64_t value, std::size_t width = 1);

// The value of one hexadecimal digit in either case, or -1 for any other character.
int hexDigitValue(char c);

}  // namespace nubric

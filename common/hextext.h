#pragma once

#include <cstdint>
#include <string>

namespace nubric {

// Uppercase hexadecimal digits without leading zeros; 0 gives "0".
std::string hexText(std::uint64_t value);

}  // namespace nubric

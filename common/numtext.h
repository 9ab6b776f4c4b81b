#pragma once

#include <string>

namespace nubric {

// Decimal text of a number as the board tool prints numbers: a blank before
// zero or a positive number, "-" before a negative one (" 5", "-1").
std::string numText(long long value);

}  // namespace nubric

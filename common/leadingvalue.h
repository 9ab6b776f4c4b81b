#pragma once

#include <string_view>

namespace nubric {

// The number that the start of a text spells once all blanks are removed:
// "&H" and hexadecimal digits (either case), or an optional sign, decimal
// digits and an optional decimal point with digits; 0 when nothing can be read.
// Always finite: texts too long for a double saturate at +/- the largest double.
double leadingValue(std::string_view text);

// Rounds half to the even neighbour, as the board tool rounds every number.
double roundHalfEven(double value);

}  // namespace nubric

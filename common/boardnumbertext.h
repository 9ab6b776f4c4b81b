#pragma once

#include <string>

namespace nubric {

// A number the board printed, as the console and the board log show it:
// "123"; whole numbers without a decimal point, whatever their size, and a
// "." in every language.
std::string boardNumberText(double value);

}  // namespace nubric

#pragma once

#include <string>

namespace nubric {

// "12.345": a time in seconds with three decimals and a "." in every
// language, as the terminal's lines and the board log show and save it.
// Below zero, infinite or no number, it reads "0.000".
std::string timestampText(double seconds);

}  // namespace nubric

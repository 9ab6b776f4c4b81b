#pragma once

#include <string>
#include <string_view>

namespace nubric {

// The window caption for the port item of the settings file:
// "Nubric 1.1  COM3" for "3" or "COM3", "Nubric 1.1  /dev/ttyUSB0"; an item
// that names no port as it stands ("Nubric 1.1  ttyUSB0"), and "Nubric 1.1"
// alone when there is none. Control characters are escaped and a long item cut.
std::string windowCaption(std::string_view portItem);

}  // namespace nubric

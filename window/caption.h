#pragma once

#include <string>
#include <string_view>

#include "port/portsettings.h"

namespace nubric {

// The window caption for the port item in use: "Nubric 1.1  COM3" for "3"
// or "COM3", "Nubric 1.1  /dev/ttyUSB0"; an item that names no port as it
// stands ("Nubric 1.1  ttyUSB0"), and "Nubric 1.1" alone when there is none.
// Control characters are escaped and a long item cut. The port this user
// chose last, used where the folder's settings name none, says so:
// "Nubric 1.1  /dev/ttyUSB0 (your last port)".
std::string windowCaption(std::string_view portItem, PortOrigin origin = PortOrigin::SettingsFile);

// The caption for the port in use, or "Nubric 1.1" where there is none.
std::string windowCaption(const PortResult<PortSetting>& inUse);

}  // namespace nubric

#pragma once

#include <string_view>

#include "port/porterror.h"
#include "port/serialport.h"
#include "port/serialsettings.h"

namespace nubric {

// The one message of the box when a port does not open.
inline constexpr std::string_view kComError = "COM ERROR";
// The board needs this pause before every opening of its port.
inline constexpr double kOpenDelayMilliseconds = 100;

// The board's port opened as every connect opens it: the pause the board
// needs, then the open on the line given. A line that could not be made (no
// settings, an item that names no port) closes the port and gives its error.
PortResult<void> openBoardPort(SerialPort& port, const PortResult<SerialSettings>& line);

}  // namespace nubric

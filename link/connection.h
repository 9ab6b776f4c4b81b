#pragma once

#include <filesystem>
#include <string_view>

#include "port/porterror.h"
#include "port/portfacts.h"
#include "port/serialport.h"
#include "port/serialsettings.h"
#include "link/textbox.h"

namespace nubric {

// The one message of the box when a port does not open.
inline constexpr std::string_view kComError = "COM ERROR";
// The board needs this pause before every opening of its port.
inline constexpr double kOpenDelayMilliseconds = 100;

// The board's port opened as every connect opens it: the pause the board
// needs, then the open on the line given. A line that could not be made (no
// settings, an item that names no port) closes the port and gives its error.
PortResult<void> openBoardPort(SerialPort& port, const PortResult<SerialSettings>& line);

// The connect sequence of the terminal box: reads the port from the settings
// file and opens it with openBoardPort. On failure the box shows
// "COM ERROR" and beside it the diagnosis the facts give; on success the
// reason is cleared. The modem lines are the caller's business.
PortResult<void> connectPort(SerialPort& port, TextBox& box, const std::filesystem::path& settingsFile,
                             const PortFacts& facts);

// "COM ERROR" in the box, and beside it what went wrong and what to do.
void showPortError(TextBox& box, const PortError& error, const PortFacts& facts);

}  // namespace nubric

#pragma once

#include <string>

#include "cli/boardports.h"
#include "cli/exitcode.h"
#include "link/downloadplan.h"

namespace nubric {

// "nubric run FILE" and "nubric eeprom FILE": opens the program as the
// window's Open does and sends it as Run or EEPROM would, to every board
// requested at once. One result line per board on standard output, in the
// order given; on a terminal a live progress line per board before it.
ExitCode sendCommand(Destination destination, const std::string& file, const PortRequest& request);

// The result line of a board that got the program: "/dev/ttyUSB0: sent p 2 257 18688".
std::string sentLine(const std::string& device, const DownloadPlan& plan);
// The result line of a board that did not: the device, "COM ERROR" and the diagnosis.
std::string failedLine(const std::string& device, const std::string& diagnosis);

}  // namespace nubric

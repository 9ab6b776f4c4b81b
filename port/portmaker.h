#pragma once

#include <functional>
#include <memory>
#include <string>

#include "port/serialport.h"

namespace nubric {

// Makes the port to talk to the board through, for the device or address the
// user named; called on the thread that will use the port, once per opening.
using PortMaker = std::function<std::unique_ptr<SerialPort>(const std::string& device)>;

// The port the system has for that name: a port server on another computer
// (NetworkPort) for rfc2217:// and socket://, else a serial device (QtSerialPort).
std::unique_ptr<SerialPort> makeSystemPort(const std::string& device);

}  // namespace nubric

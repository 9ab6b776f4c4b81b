#pragma once

#include <string>

namespace nubric {

// The device file a port's path names, links followed: /dev/ttyUSB0 for
// /dev/serial/by-id/usb-..., /dev/pts/3 for a link in the home folder. The
// path as given when it cannot be followed. Every lock, open and look for the
// programs holding a device goes by this name, so that two names of one
// device are one port.
std::string resolvedDevice(const std::string& device);

// Whether the two paths name one device.
bool sameDevice(const std::string& a, const std::string& b);

}  // namespace nubric

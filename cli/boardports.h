#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/exitcode.h"
#include "port/portfacts.h"
#include "port/portlister.h"

namespace nubric {

// Where the user asked a command to go: the --port values as given,
// whether --all was given, and the port the environment names (NUBRIC_PORT;
// empty when unset).
struct PortRequest {
    std::vector<std::string> ports;
    bool all = false;
    std::string environment;
};

// The USB serial ports present (isLikelyBoard), likely boards first.
std::vector<std::string> usbSerialPorts(const PortLister& lister);

// The devices a command goes to, in the order given: each --port value by
// the settings item rule (portDevice); with --all the USB serial ports
// present; without either the port the environment names, read the same
// way, or else the port the settings file names. Usage errors: --port and
// --all together, a value that names no port (with "/dev/" offered for a
// bare device name such as ttyUSB0), one device given twice (also under two
// names), and a settings file that names no port. --all with no USB serial
// port present fails as a port would.
CommandResult<std::vector<std::string>> requestedDevices(const PortRequest& request, const PortLister& lister,
                                                         const std::filesystem::path& settingsFile,
                                                         const PortFacts& facts);

}  // namespace nubric

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/exitcode.h"
#include "link/portfacts.h"
#include "link/portlister.h"

namespace nubric {

// Where the user asked a command to go: the --port values as given, and
// whether --all was given.
struct PortRequest {
    std::vector<std::string> ports;
    bool all = false;
};

// The USB serial ports present (isLikelyBoard), likely boards first.
std::vector<std::string> usbSerialPorts(const PortLister& lister);

// The devices a command goes to, in the order given: each --port value by
// the settings item rule (portDevice); with --all the USB serial ports
// present; without either the port the settings file names. Usage errors:
// --port and --all together, a value that names no port, a device given
// twice, and a settings file that names no port. --all with no USB serial
// port present fails as a port would.
CommandResult<std::vector<std::string>> requestedDevices(const PortRequest& request, const PortLister& lister,
                                                         const std::filesystem::path& settingsFile,
                                                         const PortFacts& facts);

}  // namespace nubric

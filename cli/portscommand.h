#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "cli/exitcode.h"
#include "port/portinfo.h"
#include "port/portlister.h"

namespace nubric {

// "nubric ports [--json]": the serial ports present, likely boards first,
// on standard output.
ExitCode portsCommand(const PortLister& lister, bool json);

// One line per port: device, USB id (vendor:product), description,
// manufacturer and serial number, in columns, "-" where unknown.
std::string portsText(const std::vector<PortInfo>& ports);
// One JSON array of objects: device, description, manufacturer,
// serialNumber, vid and pid (four hexadecimal digits each); null for each
// the system does not know.
QByteArray portsJson(const std::vector<PortInfo>& ports);

}  // namespace nubric

#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "cli/exitcode.h"
#include "port/portinfo.h"
#include "port/portlister.h"

namespace nubric {

// How "nubric ports" writes the ports.
enum class PortsForm {
    Table,  // portsText
    Json,   // portsJson
    Names,  // portNamesText
};

// "nubric ports [--json | --names]": the serial ports present, likely boards
// first, on standard output.
ExitCode portsCommand(const PortLister& lister, PortsForm form);

// One line per port: device, USB id (vendor:product), description,
// manufacturer and serial number, in columns, "-" where unknown.
std::string portsText(const std::vector<PortInfo>& ports);
// One JSON array of objects: device, description, manufacturer,
// serialNumber, vid and pid (four hexadecimal digits each); null for each
// the system does not know.
QByteArray portsJson(const std::vector<PortInfo>& ports);
// Each port's device path as it is, on a line of its own, for a script or a
// shell's completion to read; a path that cannot stand on one line (one with
// a control character in it) is left out, as no word typed could name it.
std::string portNamesText(const std::vector<PortInfo>& ports);

}  // namespace nubric

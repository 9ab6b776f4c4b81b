#include "cli/boardports.h"

#include <algorithm>
#include <set>

#include "cli/console.h"
#include "link/devicepath.h"
#include "link/portdiagnosis.h"
#include "link/portinfo.h"
#include "link/portsettings.h"

namespace nubric {

namespace {

CommandError usage(std::string message)
{
    return {ExitCode::Usage, std::move(message)};
}

}  // namespace

std::vector<std::string> usbSerialPorts(const PortLister& lister)
{
    std::vector<std::string> devices;
    for (const PortInfo& port : likelyBoardsFirst(lister.ports()))
        if (isLikelyBoard(port))
            devices.push_back(port.device);
    return devices;
}

CommandResult<std::vector<std::string>> requestedDevices(const PortRequest& request, const PortLister& lister,
                                                         const std::filesystem::path& settingsFile,
                                                         const PortFacts& facts)
{
    if (request.all && !request.ports.empty())
        return usage("give --port or --all, not both");

    if (request.all) {
        std::vector<std::string> devices = usbSerialPorts(lister);
        if (devices.empty()) {
            std::string message = "--all: no USB serial ports found: is the board plugged in?";
            const std::vector<PortInfo> others = likelyBoardsFirst(lister.ports());
            if (!others.empty()) {
                message += " Other ports present:";
                for (const PortInfo& port : others)
                    message += " " + portSummary(port);
                message += "; give one with --port.";
            }
            return CommandError{ExitCode::PortFailed, message};
        }
        return devices;
    }

    if (request.ports.empty()) {
        PortResult<SerialSettings> line = boardSettings(settingsFile);
        if (!line)
            return usage("no port given with --port or --all, and " + shownText(portDiagnosis(line.error(), facts, DiagnosisFor::CommandLine)));
        return std::vector<std::string>{line.value().device};
    }

    std::vector<std::string> devices;
    std::set<std::string> seen;
    for (const std::string& item : request.ports) {
        PortResult<std::string> device = portDevice(item);
        if (!device)
            return usage("--port " + shownText(item)
                         + " names no port: give a port number such as 3 or a device path such as /dev/ttyUSB0");
        if (!seen.insert(resolvedDevice(device.value())).second)
            return usage("--port " + shownText(item) + ": that port is given twice");
        devices.push_back(std::move(device).value());
    }
    return devices;
}

}  // namespace nubric

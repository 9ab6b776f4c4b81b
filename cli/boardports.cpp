/*
 * Turns what the user named into the device paths a command goes to. requestedDevices takes one
 * source alone, in a fixed order of preference: --all, then each --port value, then NUBRIC_PORT,
 * then the settings file. Each named item goes through portDevice, and a failure is turned into
 * advice: a network name's own parse problem, a "/dev/" hint for a bare device name, or the
 * general forms. Duplicates are caught by portKey, so one device given under two names is refused
 * like the same name given twice.
 */
#include "cli/boardports.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <variant>
#include <string_view>

#include "cli/console.h"
#include "port/devicepath.h"
#include "port/networkname.h"
#include "port/portdiagnosis.h"
#include "port/portinfo.h"
#include "port/portsettings.h"

namespace nubric {

namespace {

CommandError usage(std::string message)
{
    return {ExitCode::Usage, std::move(message)};
}

// Letters, digits and the three punctuation marks a bare device name may hold; "/" and ":" are
// excluded, so a path or a network name never reads as a bare name.
bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
}

// A bare device name such as ttyUSB0 wants its folder. Taking it as
// /dev/ttyUSB0 unasked would make the command line read a port item
// otherwise than the window does.
std::optional<std::string> devicePathHint(std::string_view item)
{
    // "3" and "COM3" leave only digits here, so they count as port numbers and get no hint;
    // "ttyUSB0" starts with a letter and holds only name characters, so it gets "/dev/ttyUSB0"
    // offered.
    const std::string_view number = withoutComPrefix(item);
    const bool portNumber = number.find_first_not_of("0123456789") == std::string_view::npos;
    const bool bareName = !item.empty() && std::isalpha(static_cast<unsigned char>(item.front())) != 0
        && std::all_of(item.begin(), item.end(), isNameCharacter);
    if (!bareName || portNumber)
        return std::nullopt;
    return "a device path starts with /dev/, as /dev/" + std::string(item) + " does";
}

std::string notAPortAdvice(std::string_view item)
{
    // A network name that parses still fails as a port here only through portDevice, and then it
    // falls through to the general advice, since ":" keeps it from being a bare name.
    if (hasNetworkScheme(item)) {
        const std::variant<NetworkName, std::string> parsed = parseNetworkName(item);
        if (const std::string* problem = std::get_if<std::string>(&parsed))
            return "it " + *problem;
    }
    return devicePathHint(item).value_or(
        "give a port number such as 3, a device path such as /dev/ttyUSB0 or a network port such as "
        "rfc2217://lab1:2001");
}

// givenAs is the item as the user wrote it, such as "--port x" or "NUBRIC_PORT=x", so the message
// points at where the bad value came from.
CommandResult<std::string> namedDevice(std::string_view item, const std::string& givenAs)
{
    PortResult<std::string> device = portDevice(item);
    if (!device)
        return usage(givenAs + " names no port: " + notAPortAdvice(item));
    return std::move(device).value();
}

// What makes two ports one: the device behind all its names, or the server's
// host and port, whichever protocol reaches it.
std::string portKey(const std::string& device)
{
    if (const std::optional<NetworkName> name = networkName(device))
        return networkEndpointText(*name);
    return resolvedDevice(device);
}

}  // namespace

std::vector<std::string> usbSerialPorts(const PortLister& lister)
{
    std::vector<std::string> devices;
    // Filtering after the ordering keeps likelyBoardsFirst's order among the ports that are kept.
    for (const PortInfo& port : likelyBoardsFirst(lister.ports()))
        if (isLikelyBoard(port))
            devices.push_back(port.device);
    return devices;
}

CommandResult<std::vector<std::string>> requestedDevices(const PortRequest& request, const PortLister& lister,
                                                         const std::filesystem::path& settingsFile,
                                                         const PortFacts& facts)
{
    // Checked before anything else, so both together are refused even when either alone would
    // fail.
    if (request.all && !request.ports.empty())
        return usage("give --port or --all, not both");

    if (request.all) {
        std::vector<std::string> devices = usbSerialPorts(lister);
        // No likely board present ends as a port failure, not a usage error, and lists every other
        // port so the user can pick one with --port.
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

    // The environment is read only when no --port is given, so --port always overrides
    // NUBRIC_PORT.
    if (request.ports.empty() && !request.environment.empty()) {
        CommandResult<std::string> device = namedDevice(request.environment, "NUBRIC_PORT=" + shownText(request.environment));
        if (!device)
            return device.error();
        return std::vector<std::string>{std::move(device).value()};
    }
    if (request.ports.empty()) {
        PortResult<SerialSettings> line = boardSettings(settingsFile);
        if (!line) {
            std::string message = "no port given with --port or --all, and "
                + shownText(portDiagnosis(line.error(), facts, DiagnosisFor::CommandLine));
            // The hint is offered only for a bad setting, with the error's detail taken as the
            // item the file gave; other failures, such as a missing file, get the diagnosis alone.
            if (const std::optional<std::string> hint = devicePathHint(line.error().detail);
                hint && line.error().kind == PortErrorKind::BadSetting)
                message += " (" + *hint + ")";
            return usage(message);
        }
        return std::vector<std::string>{line.value().device};
    }

    std::vector<std::string> devices;
    std::set<std::string> seen;
    for (const std::string& item : request.ports) {
        CommandResult<std::string> device = namedDevice(item, "--port " + shownText(item));
        if (!device)
            return device.error();
        // The first repeat ends the whole request; devices before it are not returned.
        if (!seen.insert(portKey(device.value())).second)
            return usage("--port " + shownText(item) + ": that port is given twice");
        devices.push_back(std::move(device).value());
    }
    return devices;
}

}  // namespace nubric

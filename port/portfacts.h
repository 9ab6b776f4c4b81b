#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "port/portinfo.h"

namespace nubric {

// Who owns a device file and who may use it.
struct DeviceOwner {
    std::string user;   // the owning user's name, or its number when it has none
    std::string group;  // the owning group's name, or its number
    unsigned mode = 0;  // the file's type and permission bits, as stat gives them

    bool operator==(const DeviceOwner&) const = default;
};

// A running program.
struct ProcessInfo {
    std::string name;  // as the system names the process, e.g. "minicom"
    long pid = 0;

    bool operator==(const ProcessInfo&) const = default;
};

// The programs other than this one that have a device open.
struct DeviceHolders {
    std::vector<ProcessInfo> programs;
    // False when the open files of some programs could not be looked at
    // (other users' programs): a holder may be missing from the list.
    bool allSeen = true;
};

// A lock file a program left for a device in the system's lock folder.
struct DeviceLock {
    std::string file;  // its path, such as /run/lock/LCK..ttyUSB0
    long pid = 0;      // the process it names; 0 when it names none
    // That process while it runs; nothing once it has ended.
    std::optional<ProcessInfo> process;
    std::string fileOwner;       // the user the file belongs to, by name or number
    bool removableHere = false;  // this user may remove it without sudo

    bool operator==(const DeviceLock&) const = default;
};

// A USB serial adapter on the bus, known by its chip's ids.
struct UsbAdapter {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string product;  // the name the adapter gives itself; may be empty

    bool operator==(const UsbAdapter&) const = default;
};

// What the system can tell about a port that failed, for the diagnosis.
// Each fact is read when asked for, never in the background.
class PortFacts {
public:
    virtual ~PortFacts() = default;

    // The serial ports present, in no particular order.
    virtual std::vector<PortInfo> ports() const = 0;
    // The device file's owner and mode; nothing when it cannot be seen.
    virtual std::optional<DeviceOwner> owner(const std::string& device) const = 0;
    // The groups this login has: the ones a program started now runs with.
    virtual std::vector<std::string> loginGroups() const = 0;
    // The groups the user belongs to by the group database, which a new
    // login would have.
    virtual std::vector<std::string> memberGroups() const = 0;
    // The programs holding the device open, found by their open files.
    virtual DeviceHolders holders(const std::string& device) const = 0;
    // The ModemManager service, when it runs.
    virtual std::optional<ProcessInfo> modemManager() const = 0;
    // Whether brltty, the braille display driver, is installed.
    virtual bool brlttyInstalled() const = 0;
    // USB serial adapters plugged in that no serial port belongs to.
    virtual std::vector<UsbAdapter> adaptersWithoutPort() const = 0;
    // The lock file the serial port library keeps for the device, when there is one.
    virtual std::optional<DeviceLock> lock(const std::string& device) const = 0;
};

}  // namespace nubric

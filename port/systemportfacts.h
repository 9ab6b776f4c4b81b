#pragma once

#include <filesystem>
#include <memory>

#include "port/portfacts.h"
#include "port/portlister.h"

namespace nubric {

// The facts of the running system: the ports from a lister (SysfsPortLister,
// of the real system, unless given), the device's owner from the file system,
// the groups from this process and the user and group databases, the programs
// holding a device and ModemManager from /proc, a device's lock file from the
// lock folder, the USB adapters from /sys and brltty from where its package
// puts it. /proc, /sys, the lock and program folders are looked for under
// root, which only tests move.
class SystemPortFacts final : public PortFacts {
public:
    explicit SystemPortFacts(std::unique_ptr<PortLister> lister = nullptr, std::filesystem::path root = "/");

    std::vector<PortInfo> ports() const override;
    std::optional<DeviceOwner> owner(const std::string& device) const override;
    std::vector<std::string> loginGroups() const override;
    std::vector<std::string> memberGroups() const override;
    // Every program but this one whose open files include the device, also
    // when opened through another name for it (a link in /dev/serial/by-id).
    DeviceHolders holders(const std::string& device) const override;
    std::optional<ProcessInfo> modemManager() const override;
    bool brlttyInstalled() const override;
    // FTDI, CP210x, CH340 and PL2303 adapters with no tty below them.
    std::vector<UsbAdapter> adaptersWithoutPort() const override;
    // The lock where deviceLockFile puts it, its process looked for in /proc.
    std::optional<DeviceLock> lock(const std::string& device) const override;

private:
    std::unique_ptr<PortLister> m_lister;
    std::filesystem::path m_root;
};

// The facts of this computer, for every port failure that has no others given.
const PortFacts& systemPortFacts();

}  // namespace nubric

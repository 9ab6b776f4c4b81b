/*
 * Answers each PortFacts query with a public field set beforehand, ignoring the device name a
 * query takes, so a test fills in the fields and then runs the code that asks. A default one has
 * no ports, owner, groups, modem manager, portless adapters or lock, and brltty is false.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "port/portfacts.h"

namespace nubric {

// Facts given beforehand, for tests and fuzzing: every device has the same
// owner, the same holders and the same lock.
struct FedPortFacts final : PortFacts {
    std::vector<PortInfo> present;
    std::optional<DeviceOwner> deviceOwner;
    std::vector<std::string> login;
    std::vector<std::string> member;
    DeviceHolders holding;
    std::optional<ProcessInfo> modemManagerProcess;
    bool brltty = false;
    std::vector<UsbAdapter> portlessAdapters;
    std::optional<DeviceLock> deviceLock;

    std::vector<PortInfo> ports() const override { return present; }
    // Every device name gets the same owner, holders and lock.
    std::optional<DeviceOwner> owner(const std::string&) const override { return deviceOwner; }
    std::vector<std::string> loginGroups() const override { return login; }
    std::vector<std::string> memberGroups() const override { return member; }
    DeviceHolders holders(const std::string&) const override { return holding; }
    std::optional<ProcessInfo> modemManager() const override { return modemManagerProcess; }
    bool brlttyInstalled() const override { return brltty; }
    std::vector<UsbAdapter> adaptersWithoutPort() const override { return portlessAdapters; }
    std::optional<DeviceLock> lock(const std::string&) const override { return deviceLock; }
};

}  // namespace nubric

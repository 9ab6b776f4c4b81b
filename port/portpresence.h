#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "port/portidentity.h"

namespace nubric {

// Which serial devices are present now, read cheaply enough to be asked a
// few times a second while waiting for a board to come back.
class PortPresence {
public:
    virtual ~PortPresence() = default;

    // Whether a device file is at the path now, links followed. One look at
    // one file.
    virtual bool exists(const std::string& path) const = 0;
    // Whether anything is at the path itself, a link that leads nowhere
    // included: a link gone from here was removed, not only left without
    // its device. One look at one file.
    virtual bool named(const std::string& path) const { return exists(path); }
    // What the system tells of the device at the path (path as given,
    // device, and the USB facts when it is a USB adapter); nothing when no
    // device is there.
    virtual std::optional<PortIdentity> identify(const std::string& path) const = 0;
    // A value that changes whenever a device file comes or goes. One look at
    // one folder, not a listing.
    virtual std::uint64_t devicesStamp() const = 0;
    // The USB serial ports present, each identified as identify does with
    // its device path. Reads the folder of serial devices.
    virtual std::vector<PortIdentity> usbPorts() const = 0;
};

// Ports given beforehand, for tests: each present port is found under its
// path or its device, and the stamp changes with the list. Counts the
// listings, so that a test sees what a wait costs.
struct FedPortPresence final : PortPresence {
    std::vector<PortIdentity> present;
    // Links that are there but lead to no device.
    std::vector<std::string> leadingNowhere;
    mutable int listings = 0;

    bool exists(const std::string& path) const override { return identify(path).has_value(); }
    bool named(const std::string& path) const override
    {
        return exists(path) || std::find(leadingNowhere.begin(), leadingNowhere.end(), path) != leadingNowhere.end();
    }
    std::optional<PortIdentity> identify(const std::string& path) const override
    {
        const auto found = std::find_if(present.begin(), present.end(), [&](const PortIdentity& port) {
            return port.path == path || port.device == path;
        });
        if (found == present.end())
            return std::nullopt;
        PortIdentity identity = *found;
        identity.path = path;
        return identity;
    }
    std::uint64_t devicesStamp() const override
    {
        std::string devices;
        for (const PortIdentity& port : present)
            devices += port.device + '\n';
        return std::hash<std::string>()(devices);
    }
    std::vector<PortIdentity> usbPorts() const override
    {
        ++listings;
        std::vector<PortIdentity> usb;
        std::copy_if(present.begin(), present.end(), std::back_inserter(usb),
                     [](const PortIdentity& port) { return port.isUsb(); });
        return usb;
    }
};

}  // namespace nubric

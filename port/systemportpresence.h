#pragma once

#include <filesystem>

#include "port/portpresence.h"

namespace nubric {

// The serial devices of the running system: a device file's presence from
// the file system, a device's USB facts from /sys (the USB device above its
// tty: idVendor, idProduct, serial, and the folder's name as the USB port),
// the stamp from the time /dev last changed. /dev and /sys are looked for
// under root, which only tests move.
class SystemPortPresence final : public PortPresence {
public:
    explicit SystemPortPresence(std::filesystem::path root = "/");

    bool exists(const std::string& path) const override;
    bool named(const std::string& path) const override;
    std::optional<PortIdentity> identify(const std::string& path) const override;
    std::uint64_t devicesStamp() const override;
    // The ttyUSB and ttyACM devices /sys lists that sit below a USB device.
    std::vector<PortIdentity> usbPorts() const override;

private:
    // The USB facts of the tty of that name, filled into identity.
    void readUsbFacts(const std::string& ttyName, PortIdentity& identity) const;

    std::filesystem::path m_root;
};

}  // namespace nubric

#pragma once

#include <filesystem>
#include <vector>

#include "port/portlister.h"

namespace nubric {

// The ports and facts the serial port library gives on Linux through udev,
// read straight from sysfs and udev's database. The library has libudev walk
// every tty of the system, a few dozen system calls each, which costs a
// command-line start more than starting Qt does; this looks only at the ttys
// that sit on a device. A tty is a port when it sits on a device (unless the
// device's driver is serial8250 and no UART answers there), or when it is
// an RFCOMM, null-modem or USB gadget tty; its facts are udev's ID_MODEL,
// ID_VENDOR (blanks for "_"), ID_SERIAL_SHORT, ID_VENDOR_ID and ID_MODEL_ID.
class SysfsPortLister final : public PortLister {
public:
    // Where the system's ttys, udev's database and the device nodes are;
    // elsewhere for tests.
    struct Roots {
        std::filesystem::path ttys = "/sys/class/tty";
        std::filesystem::path udevData = "/run/udev/data";
        std::filesystem::path devices = "/dev";
    };

    SysfsPortLister() = default;
    explicit SysfsPortLister(Roots roots) : m_roots(std::move(roots)) {}

    std::vector<PortInfo> ports() const override;

private:
    Roots m_roots;
};

}  // namespace nubric

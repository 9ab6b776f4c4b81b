#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nubric {

// What makes a port the one the user chose, as far as the system tells it:
// the path given, the device it led to, and for a USB adapter its serial
// number, its ids and the USB port it is plugged into.
struct PortIdentity {
    std::string path;          // as the user gave it, e.g. "/dev/ttyUSB0" or a link to it
    std::string device;        // the device file the path led to, links followed
    std::string serialNumber;  // the USB adapter's serial number; empty when it has none
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    // The USB port the adapter sits in, as the system names it ("1-2.3"); empty when not USB.
    std::string usbPort;

    bool isUsb() const { return vendorId.has_value() && productId.has_value(); }

    bool operator==(const PortIdentity&) const = default;
};

// Whether the port found is the adapter the user chose, plugged in again:
// the same ids and serial number, or, for an adapter without a serial
// number, the same ids in the same USB port. A port that is not USB is
// never taken for a USB one.
bool sameAdapter(const PortIdentity& chosen, const PortIdentity& found);

// Whether what is now at the chosen path is surely another adapter than the
// one chosen: other ids, another serial number, or no USB device where a USB
// adapter was.
bool otherAdapter(const PortIdentity& chosen, const PortIdentity& found);

// Whether the device is a pseudo-terminal's end (/dev/pts/N), a number the
// system hands to any program that asks.
bool isPseudoTerminal(const std::string& device);

}  // namespace nubric

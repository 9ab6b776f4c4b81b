#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nubric {

// A serial port present on this computer, as the system describes it.
struct PortInfo {
    std::string device;        // the path to open, e.g. "/dev/ttyUSB0"
    std::string description;   // e.g. "CP2102 USB to UART Bridge Controller"; may be empty
    std::string manufacturer;  // e.g. "Silicon Labs"; may be empty
    std::string serialNumber;  // may be empty
    // A USB device's vendor and product id; none for a port on the board of the computer.
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;

    bool operator==(const PortInfo&) const = default;
};

// "10c4": a USB vendor or product id as the system's USB tools write it.
std::string usbIdDigits(std::uint16_t id);

// "10c4:ea60": vendor and product id; empty unless both are known.
std::string usbIdText(const PortInfo& port);

// "/dev/ttyUSB0 (CP2102 USB to UART Bridge Controller, 10c4:ea60)": the path,
// then the description and the USB ids where known, all of it printable.
std::string portSummary(const PortInfo& port);

// Whether the port is a USB serial adapter or a USB board, where boards are
// plugged in: a port with USB ids, or a ttyUSB or ttyACM device.
bool isLikelyBoard(const PortInfo& port);

// Whether the port is one of the computer's own (ttyS) with nothing known of
// it: no description, no maker. Such a port is listed, never offered as the
// board, since nearly every computer reports several whether wired or not.
bool isBareBuiltinPort(const PortInfo& port);

// The ports with the likely boards first: USB serial adapters and USB boards
// (ttyUSB, ttyACM, or any port with USB ids), then other ports, then the
// computer's own ttyS ports; within each, by name with numbers in number
// order (ttyUSB2 before ttyUSB10).
std::vector<PortInfo> likelyBoardsFirst(std::vector<PortInfo> ports);

}  // namespace nubric

#pragma once

#include <string>

namespace nubric {

enum class Parity { None, Even, Odd };

// How to open a serial port: which device, at what speed and framing.
// The defaults are the board's line: 9600 baud, no parity, 8 data bits, 2 stop bits.
struct SerialSettings {
    std::string device;  // the path of the device to open, e.g. "/dev/ttyUSB0"
    int baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 2;

    bool operator==(const SerialSettings&) const = default;
};

// "/dev/ttyUSB0 9600 N 8 2": the settings in one line, for logs and messages.
std::string settingsText(const SerialSettings& settings);

// Speed above 0, data bits 5-8, stop bits 1 or 2: what a serial line can do.
bool isValidLine(const SerialSettings& settings);

}  // namespace nubric

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubric {

enum class Parity { None, Even, Odd };

// What a settings text such as "COM3: 9600, N, 8, 2" asks for.
struct SerialSettings {
    std::string device;  // the device path to open, e.g. "/dev/ttyS2" for COM3
    int baudRate = 0;
    Parity parity = Parity::None;
    int dataBits = 0;
    int stopBits = 0;
};

// Reads a settings text: a port name, a colon, then speed, parity (N, E or O),
// data bits (5-8) and stop bits (1 or 2), separated by commas. The port name
// is "COMn" (n from 1) or a device path starting with "/", which may itself
// hold colons. Nothing for any text that does not follow this form.
std::optional<SerialSettings> parseSerialSettings(std::string_view text);

// The device path of a port name: "COMn" is /dev/ttyS(n-1), the usual Linux
// numbering; a path stays as it is. Nothing for anything else.
std::optional<std::string> devicePathOf(std::string_view portName);

}  // namespace nubric

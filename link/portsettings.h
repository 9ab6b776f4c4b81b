#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace nubric {

// The settings file the tool reads from its working directory; never written.
inline constexpr std::string_view kSettingsFileName = "Nubric.ini";
// The line framing the board fixes, as it follows the port in the settings text.
inline constexpr std::string_view kLineSettings = ": 9600, N, 8, 2";
inline constexpr std::string_view kCaptionPrefix = "Nubric 1.1  ";

// The first item of the settings file: a port number such as "3" or a device
// path such as "/dev/ttyUSB0". When port is empty, problem says why.
struct PortSetting {
    std::string port;
    std::string problem;
};

// Reads the first item of the settings file, blanks around it trimmed. A file
// that is missing, empty, unreadable or no plain file gives an empty port.
PortSetting readPortSetting(const std::filesystem::path& settingsFile);

// True when the port names a device by its path rather than by a number.
bool isDevicePath(std::string_view port);

// The settings text OPENCOM takes: "COM3: 9600, N, 8, 2", "/dev/ttyUSB0: 9600, N, 8, 2".
std::string portText(std::string_view port);

// "Nubric 1.1  COM3", "Nubric 1.1  /dev/ttyUSB0"; "Nubric 1.1  COM" when empty.
std::string windowCaption(std::string_view port);

}  // namespace nubric

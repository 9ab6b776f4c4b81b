#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/fileerror.h"
#include "port/porterror.h"
#include "port/serialsettings.h"

namespace nubric {

// The settings file the tool reads from its working directory.
inline constexpr std::string_view kSettingsFileName = "Nubric.ini";

// Where the window and the command line find the settings file: under
// kSettingsFileName in the working folder, read afresh at each use.
std::filesystem::path workingSettingsFile();

// The first item of a settings text: a byte order mark skipped, then up to a
// comma or the end of the first line (a quoted item up to its closing
// quote), blanks and tabs around it dropped; empty when there is none.
std::string firstSettingItem(std::string_view text);

// The first item of the settings file, blanks around it trimmed: a port
// number such as "3" or a device path such as "/dev/ttyUSB0". A file that is
// missing, empty, unreadable or no plain file gives a NoSetting error.
PortResult<std::string> readPortSetting(const std::filesystem::path& settingsFile);

// Where the port in use comes from.
enum class PortOrigin {
    SettingsFile,  // the first item of the working folder's settings file
    LastChosen,    // the port this user chose last (lastChosenPort), for a folder whose settings name none
};

// The port item in use, and where it comes from.
struct PortSetting {
    std::string item;
    PortOrigin origin = PortOrigin::SettingsFile;

    bool operator==(const PortSetting&) const = default;
};

// The port a click, a send, the caption and the command line use: the
// settings file's first item, which always wins; where the folder has no
// settings file, or one without an item, the port this user chose last in
// the port menu. Otherwise, or where there is none, the settings file's
// NoSetting error, as readPortSetting gives it: a file that cannot be read
// is said, never passed over.
PortResult<PortSetting> portSettingInUse(const std::filesystem::path& settingsFile);

// Longer than any device path: an item this long names no port.
inline constexpr std::size_t kMaxPortItem = 255;

// The settings text with item as its first item, all else kept as it was: the
// other items and lines, the line ends, a byte order mark, the blanks around
// the old item. A text without a first line becomes the item and CR LF. An
// item with a comma is written in double quotes, after the line's leading
// blanks but before any tab. firstSettingItem reads the item (without blanks
// or tabs at its ends) back from the result.
std::string withPortSetting(std::string_view text, std::string_view item);

// The user's choice of port: makes item, which must name a port (portDevice
// accepts it), the first item of the settings file, keeping the rest of the
// file; creates the file when it is missing. "COM3" is written as "3", which
// every version of the tool reads. Written all or nothing: on
// failure (a read-only folder, a file that is no plain file) the file stays
// as it was. The only write of the settings file the tool makes.
FileResult<void> writePortSetting(const std::filesystem::path& settingsFile, std::string_view item);

// The user's choice in the port menu: item is kept as the port this user
// chose last (keepLastChosenPort), so that a folder without a settings file
// uses it, then written into the settings file (writePortSetting, whose
// result this is). A folder where the file cannot be written uses the kept
// port all the same unless a settings file there names another.
FileResult<void> choosePortSetting(const std::filesystem::path& settingsFile, std::string_view item);

// True when the item names a device by its path rather than by a number.
bool isDevicePath(std::string_view item);

// The item without a "COM" in front (in any case): users of other systems
// write port 3 as "COM3".
std::string_view withoutComPrefix(std::string_view item);

// The device a settings item names: port n (1-9999), written "n" or "COMn",
// is /dev/ttyS(n-1), the usual Linux numbering of COMn; a path stays as it
// is; a network port ("rfc2217://lab1:2001", "socket://[::1]:2001") is
// written as networkNameText writes it, its scheme in lower case. An item
// with a control character or longer than kMaxPortItem names no port.
PortResult<std::string> portDevice(std::string_view item);

// The board's line on the port in use (portSettingInUse).
PortResult<SerialSettings> boardSettings(const std::filesystem::path& settingsFile);

}  // namespace nubric

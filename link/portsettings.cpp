/*
 * Reads the port item from the settings file and builds the texts that name a port. The file's
 * type is checked before it is opened, and at most its first 4096 bytes are read. Every failure
 * gives an empty port with a reason.
 */
#include "link/portsettings.h"

#include <fstream>
#include <system_error>

#include "common/itemreader.h"
#include "common/textlines.h"

namespace nubric {

namespace {

// Only the first item counts; a settings file far larger is not one.
constexpr std::size_t kMaxSettingsRead = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

PortSetting noPort(std::string problem)
{
    return PortSetting{{}, std::move(problem)};
}

}  // namespace

PortSetting readPortSetting(const std::filesystem::path& settingsFile)
{
    const std::string shown = settingsFile.string();
    std::error_code error;
    // The error-code overload does not throw. A missing file also sets the error code, so
    // not_found is tested first to get its own message.
    const std::filesystem::file_status status = std::filesystem::status(settingsFile, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return noPort("settings file missing: " + shown);
    if (error)
        return noPort("settings file unreadable: " + shown + " (" + error.message() + ")");
    if (status.type() == std::filesystem::file_type::directory)
        return noPort("settings file is a folder: " + shown);
    // A pipe or device would block or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return noPort("settings file is no plain file: " + shown);

    std::ifstream file(settingsFile, std::ios::binary);
    if (!file)
        return noPort("settings file unreadable: " + shown);
    std::string text(kMaxSettingsRead, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The buffer is cut to the bytes actually read: a 10-byte file leaves 10, an empty one none.
    text.resize(static_cast<std::size_t>(file.gcount()));

    std::string_view content = text;
    // The byte order mark is dropped so that it does not become part of the first item.
    if (content.starts_with(kByteOrderMark))  // left by some editors
        content.remove_prefix(kByteOrderMark.size());
    ItemReader reader(content);
    const std::optional<std::string> item = reader.next();
    // No item at all and an item of only blanks both end empty, and both are reported as an empty
    // file.
    const std::string_view port = item ? trimBlanks(*item) : std::string_view();
    if (port.empty())
        return noPort("settings file empty: " + shown);
    return PortSetting{std::string(port), {}};
}

bool isDevicePath(std::string_view port)
{
    return port.starts_with('/');
}

std::string portText(std::string_view port)
{
    // A path such as /dev/ttyUSB0 stays as it is. Anything else, such as 3, becomes COM3 before
    // the line settings are added.
    std::string text = isDevicePath(port) ? std::string() : std::string("COM");
    text.append(port);
    text.append(kLineSettings);
    return text;
}

std::string windowCaption(std::string_view port)
{
    std::string caption(kCaptionPrefix);
    if (!isDevicePath(port))
        caption.append("COM");
    caption.append(port);
    return caption;
}

}  // namespace nubric

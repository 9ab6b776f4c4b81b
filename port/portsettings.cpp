#include "port/portsettings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "common/itemreader.h"
#include "common/printabletext.h"
#include "common/textlines.h"
#include "files/wholefile.h"
#include "port/lastport.h"
#include "port/networkname.h"

namespace nubric {

std::filesystem::path workingSettingsFile()
{
    return std::filesystem::path(kSettingsFileName);
}

namespace {

// Only the first item counts; a settings file far larger is not one.
constexpr std::size_t kMaxSettingsRead = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxPortNumber = 9999;
constexpr std::string_view kComPrefix = "COM";

constexpr std::string_view kLineEnd = "\r\n";

PortError noSetting(std::string problem)
{
    return {PortErrorKind::NoSetting, std::move(problem)};
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::string firstSettingItem(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))  // left by some editors
        text.remove_prefix(kByteOrderMark.size());
    ItemReader reader(text);
    const std::optional<std::string> item = reader.next();
    return item ? std::string(trimBlanks(*item)) : std::string();
}

namespace {

// The first item of the settings file; names nothing is set when the folder
// has none to give: no file, or one without an item.
PortResult<std::string> readFirstItem(const std::filesystem::path& settingsFile, bool& namesNothing)
{
    namesNothing = false;
    const std::string shown = settingsFile.string();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(settingsFile, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        namesNothing = true;
        return noSetting("settings file missing: " + shown);
    }
    if (error)
        return noSetting("settings file unreadable: " + shown + " (" + error.message() + ")");
    if (status.type() == std::filesystem::file_type::directory)
        return noSetting("settings file is a folder: " + shown);
    // A pipe or device would block or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return noSetting("settings file is no plain file: " + shown);

    std::ifstream file(settingsFile, std::ios::binary);
    if (!file)
        return noSetting("settings file unreadable: " + shown);
    std::string text(kMaxSettingsRead, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));

    const std::string item = firstSettingItem(text);
    if (item.empty()) {
        namesNothing = true;
        return noSetting("settings file empty: " + shown);
    }
    return item;
}

}  // namespace

PortResult<std::string> readPortSetting(const std::filesystem::path& settingsFile)
{
    bool namesNothing = false;
    return readFirstItem(settingsFile, namesNothing);
}

PortResult<PortSetting> portSettingInUse(const std::filesystem::path& settingsFile)
{
    bool namesNothing = false;
    PortResult<std::string> item = readFirstItem(settingsFile, namesNothing);
    if (item)
        return PortSetting{std::move(item).value(), PortOrigin::SettingsFile};
    // A file that cannot be read is the user's to mend, not to be passed over.
    if (namesNothing)
        if (std::optional<std::string> last = lastChosenPort())
            return PortSetting{std::move(*last), PortOrigin::LastChosen};
    return item.error();
}

FileResult<void> choosePortSetting(const std::filesystem::path& settingsFile, std::string_view item)
{
    if (portDevice(item))
        keepLastChosenPort(isDevicePath(item) ? item : withoutComPrefix(item));
    return writePortSetting(settingsFile, item);
}

std::string withPortSetting(std::string_view text, std::string_view item)
{
    // A comma would end the item early: quoted, it stays whole.
    const bool quoted = item.find(',') != std::string_view::npos;
    std::string written;
    written.reserve(item.size() + 2);
    if (quoted)
        written += '"';
    written += item;
    if (quoted)
        written += '"';
    const std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    if (start == text.size())
        return std::string(text) + written + std::string(kLineEnd);

    // The span of the first item on the first line, found as ItemReader and
    // readPortSetting find it: blanks skipped, a quoted item up to its
    // closing quote, any other up to a comma, blanks and tabs around it
    // not counting.
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n", start), text.size());
    std::size_t begin = start;
    while (begin < lineEnd && text[begin] == ' ')
        ++begin;
    const std::size_t afterBlanks = begin;
    std::size_t end = begin;
    if (begin < lineEnd && text[begin] == '"') {
        // The reader drops what follows the closing quote up to the comma:
        // it goes with the old item, or it would join the new one.
        const std::size_t close = text.find('"', begin + 1);
        end = close < lineEnd ? std::min(text.find(',', close), lineEnd) : lineEnd;
        while (close < lineEnd && end > close + 1 && isBlank(text[end - 1]))
            --end;
    } else {
        end = std::min(text.find(',', begin), lineEnd);
        while (begin < end && isBlank(text[begin]))
            ++begin;
        while (end > begin && isBlank(text[end - 1]))
            --end;
    }
    // A quoted item is one only where the reader looks: after the blanks, before any tab.
    if (written.starts_with('"'))
        begin = std::min(afterBlanks, end);
    return std::string(text.substr(0, begin)) + written + std::string(text.substr(end));
}

FileResult<void> writePortSetting(const std::filesystem::path& settingsFile, std::string_view item)
{
    if (PortResult<std::string> device = portDevice(item); !device)
        return FileError{FileErrorKind::System, portErrorText(device.error())};
    // The file's reader would end a quoted item at its own quote.
    if (item.find(',') != std::string_view::npos && item.find('"') != std::string_view::npos)
        return FileError{FileErrorKind::System,
                         "a port with both a comma and a double quote cannot be written: "
                             + printableText(item)};

    const std::string_view written = isDevicePath(item) ? item : withoutComPrefix(item);
    std::string text;
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(settingsFile, error));
    if (exists) {
        FileResult<std::string> old = readWholeFile(settingsFile);
        if (!old)
            return old.error();
        text = std::move(old).value();
    }
    FileResult<void> saved = writeFileAtomically(settingsFile, withPortSetting(text, written));
    if (saved || saved.error().kind != FileErrorKind::PermissionDenied)
        return saved;
    // Say which of the two stands in the way: the folder the new file goes
    // into, or the old file itself.
    FileError denied = saved.error();
    const std::filesystem::path folder = std::filesystem::absolute(settingsFile, error).parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        denied.detail += ": you may not write in the folder " + printableText(folder.string());
    else if (exists)
        denied.detail += ": the file is read-only for you";
    return denied;
}

bool isDevicePath(std::string_view item)
{
    return item.starts_with('/');
}

std::string_view withoutComPrefix(std::string_view item)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (item.size() >= kComPrefix.size()
        && std::equal(kComPrefix.begin(), kComPrefix.end(), item.begin(),
                      [&](char want, char got) { return want == upper(got); }))
        item.remove_prefix(kComPrefix.size());
    return item;
}

PortResult<std::string> portDevice(std::string_view item)
{
    const PortError notAPort{PortErrorKind::BadSetting, std::string(item)};
    // A NUL would cut the path short at the system call; other control
    // characters are a file gone wrong, never part of a device's name.
    const bool control = std::any_of(item.begin(), item.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control || item.size() > kMaxPortItem)
        return notAPort;
    if (isDevicePath(item))
        return std::string(item);
    if (hasNetworkScheme(item)) {
        const std::optional<NetworkName> name = networkName(item);
        if (!name)
            return notAPort;
        return networkNameText(*name);
    }
    // Decimal digits only: no sign, no blank, nothing after.
    const std::string_view digits = withoutComPrefix(item);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return notAPort;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1
        || number > kMaxPortNumber)
        return notAPort;
    return "/dev/ttyS" + std::to_string(number - 1);
}

PortResult<SerialSettings> boardSettings(const std::filesystem::path& settingsFile)
{
    PortResult<PortSetting> item = portSettingInUse(settingsFile);
    if (!item)
        return item.error();
    PortResult<std::string> device = portDevice(item.value().item);
    if (!device)
        return device.error();
    SerialSettings settings;
    settings.device = std::move(device).value();
    return settings;
}

}  // namespace nubric

/*
 * Works out where the serial port library keeps a device's lock file and which process a lock file
 * names. lockName turns the device's followed path into the file's name; deviceLockFile walks the
 * lock folders in their order under root and takes the first that fits; lockOwnerPid reads only
 * the text it is given and touches no file.
 */
#include "port/devicelock.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "port/devicepath.h"

namespace nubric {

namespace {

// The serial port library's folders, in its order.
constexpr std::array<std::string_view, 8> kLockFolders{
    "var/lock", "etc/locks", "var/spool/locks", "var/spool/uucp", "tmp", "var/tmp", "var/lock/lockdev", "run/lock",
};
constexpr std::string_view kDevFolder = "/dev/";
constexpr std::string_view kLockPrefix = "LCK..";

// For /dev/ttyUSB0 this gives "LCK..ttyUSB0", and for /dev/pts/3 it gives "pts/3", then
// "LCK..pts_3". A path outside /dev keeps its leading "/", which also becomes "_".
std::string lockName(const std::string& device)
{
    std::string name = resolvedDevice(device);
    if (name.starts_with(kDevFolder))
        name.erase(0, kDevFolder.size());
    std::replace(name.begin(), name.end(), '/', '_');
    return std::string(kLockPrefix) + name;
}

}  // namespace

std::filesystem::path deviceLockFile(const std::string& device, const std::filesystem::path& root)
{
    const std::string name = lockName(device);
    for (const std::string_view folder : kLockFolders) {
        // The folders are written without a leading "/" because an absolute right side would
        // replace root in the "/" join.
        const std::filesystem::path path = root / folder;
        if (::access(path.c_str(), R_OK) != 0)
            continue;
        std::error_code error;
        // The error_code form of exists makes an entry that cannot be looked at count as absent
        // instead of throwing. An unwritable folder still wins if it already has the file.
        if (std::filesystem::exists(path / name, error) || ::access(path.c_str(), W_OK) == 0)
            return path / name;
    }
    return {};
}

long lockOwnerPid(std::string_view content)
{
    // Leading blanks are skipped, so "   1234\n" gives 1234. from_chars stops at the first
    // non-digit. Blank text, a sign, zero or non-digits all give 0.
    const std::size_t start = content.find_first_not_of(" \t\n");
    if (start == std::string_view::npos)
        return 0;
    content.remove_prefix(start);
    long pid = 0;
    const auto [end, error] = std::from_chars(content.data(), content.data() + content.size(), pid);
    return error == std::errc() && pid > 0 ? pid : 0;
}

}  // namespace nubric

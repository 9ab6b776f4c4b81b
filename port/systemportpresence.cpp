/*
 * Tells whether serial devices exist and which USB device sits above them. It uses stat and lstat
 * on device paths and walks up from each tty's /sys class link to the first folder holding
 * idVendor and idProduct. devicesStamp gives a number that changes when /dev changes, so callers
 * can rescan only then.
 */
#include "port/systemportpresence.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

#include "port/devicepath.h"
#include "port/systemfile.h"

namespace nubric {

namespace {

namespace fs = std::filesystem;

// A tty sits at most a few folders below its USB device:
// 1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0 or 1-2/1-2:1.0/tty/ttyACM0.
constexpr int kMaxUsbDepth = 6;

bool isUsbSerialName(std::string_view name)
{
    return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

}  // namespace

SystemPortPresence::SystemPortPresence(fs::path root) : m_root(std::move(root)) {}

bool SystemPortPresence::exists(const std::string& path) const
{
    struct stat info {};
    // stat follows links and the mode must be a character device, so a dangling link or a regular
    // file does not count.
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool SystemPortPresence::named(const std::string& path) const
{
    struct stat info {};
    // lstat does not follow links, so a by-id link whose device is gone still counts as named.
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<PortIdentity> SystemPortPresence::identify(const std::string& path) const
{
    if (!exists(path))
        return std::nullopt;
    PortIdentity identity;
    identity.path = path;
    identity.device = resolvedDevice(path);
    // The /sys lookup uses the last component of identity.device, e.g. ttyUSB0 for /dev/ttyUSB0.
    readUsbFacts(fs::path(identity.device).filename().string(), identity);
    return identity;
}

std::uint64_t SystemPortPresence::devicesStamp() const
{
    struct stat info {};
    if (::stat((m_root / "dev").c_str(), &info) != 0)
        return 0;
    // Modification time in nanoseconds plus the inode: adding or removing a node changes the time,
    // and a new /dev mount changes the inode; 0 when /dev cannot be read.
    return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1'000'000'000U
        + static_cast<std::uint64_t>(info.st_mtim.tv_nsec) + static_cast<std::uint64_t>(info.st_ino);
}

std::vector<PortIdentity> SystemPortPresence::usbPorts() const
{
    std::vector<PortIdentity> ports;
    std::error_code error;
    for (fs::directory_iterator entry(m_root / "sys/class/tty", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!isUsbSerialName(name))
            continue;
        PortIdentity port;
        port.path = (m_root / "dev" / name).string();
        port.device = port.path;
        readUsbFacts(name, port);
        if (port.isUsb())
            ports.push_back(std::move(port));
    }
    return ports;
}

void SystemPortPresence::readUsbFacts(const std::string& ttyName, PortIdentity& identity) const
{
    // Rejected so that the join below never names class/tty itself or its parent.
    if (ttyName.empty() || ttyName == "." || ttyName == "..")
        return;
    std::error_code error;
    // canonical follows the class link into the device tree: .../1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0
    // reaches the USB device 1-2 after four parent steps.
    fs::path folder = fs::canonical(m_root / "sys/class/tty" / ttyName, error);
    for (int depth = 0; !error && depth < kMaxUsbDepth && folder.has_relative_path(); ++depth) {
        folder = folder.parent_path();
        // The first ancestor with both id files is the USB device; an error from exists ends the
        // walk with nothing filled in.
        if (fs::exists(folder / "idVendor", error) && fs::exists(folder / "idProduct", error)) {
            identity.vendorId = usbIdIn(folder / "idVendor");
            identity.productId = usbIdIn(folder / "idProduct");
            identity.serialNumber = firstLineOf(folder / "serial");
            identity.usbPort = folder.filename().string();
            return;
        }
    }
}

}  // namespace nubric

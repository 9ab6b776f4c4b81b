/*
 * Answers questions about the running system for port diagnostics: who owns a device, which groups
 * this user has, which processes hold a device or are ModemManager, whether a device has a lock
 * file and whose it is, and which known USB adapters show no tty. Each query is a fresh read of
 * /proc, /sys, file status or the user and group databases, and nothing is cached between calls.
 * Folders it reads are joined under m_root with relative paths, so a test can point them at a fake
 * tree. Name lookups go through lookUp, which grows the buffer for the reentrant database calls,
 * and fall back to numeric ids.
 */
#include "port/systemportfacts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/textlines.h"
#include "port/devicelock.h"
#include "port/devicepath.h"
#include "port/sysfsportlister.h"
#include "port/systemfile.h"

namespace nubric {

namespace {

namespace fs = std::filesystem;

// Compared with a process's comm file, which holds at most 15 characters, so this 12-character
// name is never cut short there.
constexpr std::string_view kModemManager = "ModemManager";
// Where the brltty package puts its program, with and without merged /usr.
constexpr std::array<std::string_view, 4> kBrlttyPrograms{"usr/bin/brltty", "bin/brltty",
                                                         "usr/sbin/brltty", "sbin/brltty"};
// Below a USB device in /sys, its serial port sits in an interface folder:
// 1-2/1-2:1.0/ttyUSB0 or 1-2/1-2:1.0/tty/ttyACM0.
constexpr int kTtyDepth = 2;
// A first guess for the buffer of the user and group database calls.
constexpr std::size_t kDatabaseBuffer = 4096;
// The buffer doubles from 4096 up to this 1 MiB limit; an entry that still does not fit then
// counts as not found.
constexpr std::size_t kMaxDatabaseBuffer = 1 << 20;
// A lock file holds a process number and a few names.
constexpr std::size_t kMaxLockRead = 256;

struct ChipId {
    std::uint16_t vendorId;
    std::uint16_t productId;
};

// The common USB serial adapter chips: FTDI, Silicon Labs CP210x, WCH CH340
// and CH9102, Prolific PL2303.
constexpr ChipId kAdapterChips[] = {
    {0x0403, 0x6001}, {0x0403, 0x6010}, {0x0403, 0x6011}, {0x0403, 0x6014}, {0x0403, 0x6015},
    {0x10c4, 0xea60}, {0x10c4, 0xea70}, {0x10c4, 0xea71}, {0x1a86, 0x7523}, {0x1a86, 0x5523},
    {0x1a86, 0x55d4}, {0x067b, 0x2303}, {0x067b, 0x23a3},
};

// Calls a reentrant database lookup with a buffer that grows until the entry fits.
template <class Entry, class Lookup>
bool lookUp(Entry& entry, Lookup lookup)
{
    std::vector<char> buffer(kDatabaseBuffer);
    for (;;) {
        Entry* found = nullptr;
        const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small: retry with twice the size (4096, 8192, ...) until
        // 1 MiB, after which ERANGE falls through to the failure below.
        if (error == ERANGE && buffer.size() < kMaxDatabaseBuffer) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A zero error with a null result means the id has no entry in the database.
        if (error != 0 || found == nullptr)
            return false;
        return true;
    }
}

// Names outlive the lookup's buffer only as copies, so the lookups copy them at once.
std::string groupName(gid_t gid)
{
    group entry{};
    std::string name;
    const bool found = lookUp(entry, [&](group* g, char* buffer, std::size_t size, group** result) {
        const int error = getgrgid_r(gid, g, buffer, size, result);
        if (error == 0 && *result != nullptr)
            name = g->gr_name;
        return error;
    });
    // An unknown gid comes back as its number, e.g. "1001", so callers get some text in every
    // case.
    return found ? name : std::to_string(gid);
}

std::string userName(uid_t uid)
{
    passwd entry{};
    std::string name;
    const bool found = lookUp(entry, [&](passwd* p, char* buffer, std::size_t size, passwd** result) {
        const int error = getpwuid_r(uid, p, buffer, size, result);
        if (error == 0 && *result != nullptr)
            name = p->pw_name;
        return error;
    });
    // As with groups, a uid with no entry yields its number as text.
    return found ? name : std::to_string(uid);
}

std::vector<std::string> groupNames(const std::vector<gid_t>& gids)
{
    std::vector<std::string> names;
    for (const gid_t gid : gids) {
        std::string name = groupName(gid);
        // Duplicates are dropped in first-seen order, since the effective gid can also appear
        // among the supplementary gids.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

std::optional<long> processId(const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Only /proc entries named wholly by a positive number are processes: "1234" gives 1234, while
    // "self", "net" or "12a" give none.
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

// The number of a pseudo-terminal's device side: 7 for /dev/pts/7.
std::optional<long> pseudoTerminalNumber(const fs::path& device)
{
    // Only a path directly under /dev/pts counts; "/dev/pts/7" gives 7, but "/dev/pts/ptmx" fails
    // the digit check below.
    if (device.parent_path() != "/dev/pts")
        return std::nullopt;
    const std::string name = device.filename().string();
    long number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || name.empty())
        return std::nullopt;
    return number;
}

// Whether the open file, fd in a process folder, is the other end (the
// master) of pseudo-terminal number: the system tells it by "tty-index".
bool isOtherEndOf(const fs::path& process, const fs::path& fd, const fs::path& opened, long number)
{
    // Only a file opened as ptmx is a pseudo-terminal master; anything else is rejected before
    // fdinfo is read.
    if (opened != "/dev/ptmx" && opened != "/dev/pts/ptmx")
        return false;
    // The fdinfo file with the same descriptor number describes the master; a missing file reads
    // as no lines and gives false.
    std::ifstream info(process / "fdinfo" / fd.filename(), std::ios::binary);
    constexpr std::string_view kIndex = "tty-index:";
    for (std::string line; std::getline(info, line);) {
        if (!line.starts_with(kIndex))
            continue;
        const std::string_view digits = trimBlanks(std::string_view(line).substr(kIndex.size()));
        long index = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The first tty-index line decides: its trimmed digits must parse completely and equal
        // number, e.g. "tty-index:\t7" for /dev/pts/7.
        return error == std::errc() && end == digits.data() + digits.size() && index == number;
    }
    return false;
}

bool isAdapterChip(std::uint16_t vendorId, std::uint16_t productId)
{
    return std::any_of(std::begin(kAdapterChips), std::end(kAdapterChips), [&](const ChipId& chip) {
        return chip.vendorId == vendorId && chip.productId == productId;
    });
}

bool hasTty(const fs::path& usbDevice)
{
    std::error_code error;
    // Folders denied by permission are skipped instead of ending the walk; any other error ends
    // it, and the result is then no tty.
    fs::recursive_directory_iterator walk(usbDevice, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (walk->path().filename().string().starts_with("tty"))
            return true;
        // depth() is 0 for entries directly in usbDevice, so recursion stops below depth 1: the
        // walk sees 1-2:1.0 and its children, such as ttyUSB0 or the tty folder holding ttyACM0,
        // and goes no deeper.
        if (walk.depth() >= kTtyDepth - 1)
            walk.disable_recursion_pending();
    }
    return false;
}

}  // namespace

// A null lister falls back to a SysfsPortLister with its own default roots, which root does not
// move.
SystemPortFacts::SystemPortFacts(std::unique_ptr<PortLister> lister, std::filesystem::path root)
    : m_lister(lister ? std::move(lister) : std::make_unique<SysfsPortLister>()), m_root(std::move(root))
{
}

std::vector<PortInfo> SystemPortFacts::ports() const
{
    return m_lister->ports();
}

std::optional<DeviceOwner> SystemPortFacts::owner(const std::string& device) const
{
    struct stat status {};
    // stat follows links, so a by-id link reports the owner and mode of the device it points to; a
    // missing device gives none.
    if (::stat(device.c_str(), &status) != 0)
        return std::nullopt;
    return DeviceOwner{userName(status.st_uid), groupName(status.st_gid), status.st_mode};
}

std::vector<std::string> SystemPortFacts::loginGroups() const
{
    // The effective gid is added first, because getgroups need not include it.
    std::vector<gid_t> gids{getegid()};
    // Called with size 0, getgroups only counts; if the second call fails, only the effective gid
    // is used.
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> supplementary(static_cast<std::size_t>(count));
        const int got = getgroups(count, supplementary.data());
        if (got > 0)
            gids.insert(gids.end(), supplementary.begin(), supplementary.begin() + got);
    }
    return groupNames(gids);
}

std::vector<std::string> SystemPortFacts::memberGroups() const
{
    passwd entry{};
    std::string name;
    gid_t primary = 0;
    // This reads the group database for the effective user instead of this process's credentials,
    // so a group added after login shows here but not in loginGroups.
    const bool found = lookUp(entry, [&](passwd* p, char* buffer, std::size_t size, passwd** result) {
        const int error = getpwuid_r(geteuid(), p, buffer, size, result);
        if (error == 0 && *result != nullptr) {
            name = p->pw_name;
            primary = p->pw_gid;
        }
        return error;
    });
    // A user with no database entry has no member groups.
    if (!found)
        return {};
    std::vector<gid_t> gids(16);
    for (;;) {
        int count = static_cast<int>(gids.size());
        // getgrouplist returns -1 when gids is too small and sets count to the number needed; the
        // loop resizes and retries, and if count did not grow, only the primary group is reported.
        if (getgrouplist(name.c_str(), primary, gids.data(), &count) >= 0) {
            gids.resize(static_cast<std::size_t>(count));
            return groupNames(gids);
        }
        // count now says how many there are.
        if (count <= static_cast<int>(gids.size()))
            return groupNames({primary});
        gids.resize(static_cast<std::size_t>(count));
    }
}

DeviceHolders SystemPortFacts::holders(const std::string& device) const
{
    // The name the open files show: /dev/ttyUSB0 also for /dev/serial/by-id/usb-...
    const fs::path target = resolvedDevice(device);
    // This process is skipped so that its own open of the device never counts as a holder.
    const long self = static_cast<long>(getpid());
    // The program on the other end of a pseudo-terminal (socat, a board
    // stand-in) holds its device side too, and competes with nobody for it.
    const std::optional<long> pseudoTerminal = pseudoTerminalNumber(target);

    DeviceHolders holders;
    std::error_code error;
    // Each numbered /proc folder is one process; its fd folder lists open files as links to their
    // paths.
    fs::directory_iterator processes(m_root / "proc", error);
    for (; !error && processes != fs::directory_iterator(); processes.increment(error)) {
        const std::optional<long> pid = processId(*processes);
        if (!pid || *pid == self)
            continue;
        std::error_code fdError;
        fs::directory_iterator files(processes->path() / "fd", fdError);
        if (fdError) {
            // Without privilege another user's fd folder cannot be read, so such a process goes
            // unchecked and allSeen marks the list as incomplete.
            if (fdError == std::errc::permission_denied || fdError == std::errc::operation_not_permitted)
                holders.allSeen = false;
            continue;  // otherwise the program has just ended
        }
        bool holds = false;
        bool otherEnd = false;
        // The loop stops as soon as the other end is found, since such a process is then left out
        // whatever else it holds.
        for (; !fdError && files != fs::directory_iterator() && !otherEnd; files.increment(fdError)) {
            std::error_code linkError;
            const fs::path opened = fs::read_symlink(files->path(), linkError);
            if (linkError)
                continue;
            holds = holds || opened == target;
            otherEnd = pseudoTerminal && isOtherEndOf(processes->path(), files->path(), opened, *pseudoTerminal);
            // Without a pseudo-terminal, one matching file is enough; with one, the remaining
            // files must still be searched for the master.
            if (holds && !pseudoTerminal)
                break;
        }
        // E.g. a program holding both /dev/ptmx with tty-index 7 and /dev/pts/7 is left out, while
        // one holding only /dev/pts/7 is listed.
        if (holds && !otherEnd)
            holders.programs.push_back({firstLineOf(processes->path() / "comm"), *pid});
    }
    // Holders are sorted by pid so their order does not depend on the directory order of /proc.
    std::sort(holders.programs.begin(), holders.programs.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return holders;
}

std::optional<ProcessInfo> SystemPortFacts::modemManager() const
{
    std::error_code error;
    fs::directory_iterator processes(m_root / "proc", error);
    for (; !error && processes != fs::directory_iterator(); processes.increment(error)) {
        const std::optional<long> pid = processId(*processes);
        // The first process whose comm is exactly the name is returned; no further processes are
        // looked at.
        if (pid && firstLineOf(processes->path() / "comm") == kModemManager)
            return ProcessInfo{std::string(kModemManager), *pid};
    }
    return std::nullopt;
}

bool SystemPortFacts::brlttyInstalled() const
{
    return std::any_of(kBrlttyPrograms.begin(), kBrlttyPrograms.end(), [&](std::string_view program) {
        std::error_code error;
        // The program paths are relative, so joining them under m_root keeps the root; an absolute
        // path would replace it.
        return fs::exists(m_root / program, error);
    });
}

std::vector<UsbAdapter> SystemPortFacts::adaptersWithoutPort() const
{
    std::vector<UsbAdapter> adapters;
    std::error_code error;
    fs::directory_iterator devices(m_root / "sys/bus/usb/devices", error);
    for (; !error && devices != fs::directory_iterator(); devices.increment(error)) {
        const fs::path folder = devices->path();
        // This folder lists USB interfaces as well as devices; interfaces have no idVendor, so
        // usbIdIn gives none and they are skipped.
        const std::optional<std::uint16_t> vendorId = usbIdIn(folder / "idVendor");
        const std::optional<std::uint16_t> productId = usbIdIn(folder / "idProduct");
        // Only known adapter chips where hasTty finds no tty in the interface folders are
        // reported.
        if (!vendorId || !productId || !isAdapterChip(*vendorId, *productId) || hasTty(folder))
            continue;
        // The product name is empty when the device has no product file.
        adapters.push_back({*vendorId, *productId, firstLineOf(folder / "product")});
    }
    return adapters;
}

std::optional<DeviceLock> SystemPortFacts::lock(const std::string& device) const
{
    // An empty path from deviceLockFile means no lock file applies; stat then confirms the file
    // exists and gives its owner.
    const fs::path file = deviceLockFile(device, m_root);
    struct stat status {};
    if (file.empty() || ::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // At most 256 bytes are read, and gcount trims the string to what was actually read, so a
    // short file leaves no trailing NULs.
    std::string content(kMaxLockRead, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));

    DeviceLock lock;
    lock.file = file.string();
    lock.pid = lockOwnerPid(content);
    const fs::path process = m_root / "proc" / std::to_string(lock.pid);
    std::error_code error;
    // A non-positive pid, or one with no /proc folder, leaves process unset.
    if (lock.pid > 0 && fs::exists(process, error))
        lock.process = ProcessInfo{firstLineOf(process / "comm"), lock.pid};
    lock.fileOwner = userName(status.st_uid);
    // removableHere is true when this process's effective uid owns the file or is root.
    lock.removableHere = status.st_uid == ::geteuid() || ::geteuid() == 0;
    return lock;
}

const PortFacts& systemPortFacts()
{
    // A function-local static is built once, on the first call, with thread-safe initialization;
    // it uses the real root and a SysfsPortLister.
    static const SystemPortFacts facts;
    return facts;
}

}  // namespace nubric

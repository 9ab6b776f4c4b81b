#include "port/portdiagnosis.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <sys/stat.h>

#include "common/printabletext.h"
#include "port/networkdiagnosis.h"
#include "port/networkerror.h"
#include "port/networkname.h"
#include "port/portinfo.h"
#include "port/serialport.h"

namespace nubric {

namespace {

// More ports or programs than this are counted rather than named.
constexpr std::size_t kMaxNamed = 3;
constexpr std::string_view kModemManager = "ModemManager";

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    const std::size_t named = std::min(names.size(), kMaxNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += (i + 1 == named && names.size() <= kMaxNamed) ? " and " : ", ";
        text += names[i];
    }
    if (names.size() > kMaxNamed)
        text += " and " + std::to_string(names.size() - kMaxNamed) + " more";
    return text;
}

// "crw-rw----", as ls shows a device's mode.
std::string modeText(unsigned mode)
{
    std::string text = S_ISCHR(mode) ? "c" : S_ISBLK(mode) ? "b" : S_ISDIR(mode) ? "d" : "-";
    constexpr unsigned kBits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                  S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    constexpr std::string_view kLetters = "rwxrwxrwx";
    for (std::size_t i = 0; i < std::size(kBits); ++i)
        text += (mode & kBits[i]) != 0 ? kLetters[i] : '-';
    return text;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The words that tell the user what to do next, where the diagnosis is read.
struct NextStep {
    std::string_view chooseIt;    // after the one port present: "Right-click ... to choose it."
    std::string_view chooseOne;   // after several
    std::string_view findIt;      // after "is the board plugged in?"
    std::string_view tryAgain;    // "click into the terminal box again"
    std::string_view retry;       // "click into the terminal box to try again"
    std::string_view reconnects;  // after a lost device
    std::string_view sendAgain;   // after a device stalled, in a send or an answer
};

constexpr NextStep kWindowStep{
    "Right-click the terminal box to choose it.",
    "Right-click the terminal box to choose one.",
    "Then right-click the terminal box to choose its port.",
    "click into the terminal box again",
    "click into the terminal box to try again",
    "plug it in again, then click into the terminal box, or Run or EEPROM.",
    "click Run or EEPROM, or into the terminal box, again",
};

// The window opens the port again by itself while it waits: no click asked for.
constexpr NextStep kWindowWaitingStep{
    kWindowStep.chooseIt,
    kWindowStep.chooseOne,
    kWindowStep.findIt,
    "the terminal opens it by itself",
    "the terminal tries again by itself",
    "plug it in again: the terminal connects again by itself once it is back.",
    kWindowStep.sendAgain,
};

constexpr NextStep kCommandLineStep{
    "Give it with --port.",
    "Give one with --port, or --all for every USB serial port.",
    "Then give its port with --port.",
    "try again",
    "try again",
    "once it is back, run the command again.",
    "run the command again",
};

const NextStep& nextStep(DiagnosisFor reader)
{
    switch (reader) {
    case DiagnosisFor::Window:
        break;
    case DiagnosisFor::WindowWaiting:
        return kWindowWaitingStep;
    case DiagnosisFor::CommandLine:
        return kCommandLineStep;
    }
    return kWindowStep;
}

// Where to find a port, after the short reason: the brltty trap, or the ports
// present and how to choose one.
std::string choosingAdvice(const PortFacts& facts, const NextStep& step)
{
    if (facts.brlttyInstalled()) {
        const std::vector<UsbAdapter> adapters = facts.adaptersWithoutPort();
        if (!adapters.empty()) {
            const UsbAdapter& adapter = adapters.front();
            std::string named = usbIdDigits(adapter.vendorId) + ":" + usbIdDigits(adapter.productId);
            if (!adapter.product.empty())
                named += " (" + printableText(adapter.product) + ")";
            return "the USB serial adapter " + named
                + " is plugged in but has no port, which happens when brltty, a braille display "
                  "driver, claims it. Unless you use a braille display, remove brltty (sudo apt "
                  "remove brltty) or turn it off (sudo systemctl mask brltty-udev.service), then "
                  "plug the adapter in again.";
        }
    }
    const std::vector<PortInfo> ports = likelyBoardsFirst(facts.ports());
    if (ports.empty())
        return "no serial ports found: is the board plugged in? " + std::string(step.findIt);
    std::vector<std::string> summaries;
    for (const PortInfo& port : ports)
        summaries.push_back(portSummary(port));
    // The choice stays the user's, even when there is only one.
    return "present: " + joined(summaries) + ". "
        + std::string(ports.size() == 1 ? step.chooseIt : step.chooseOne);
}

std::string permissionDiagnosis(const std::string& device, const PortFacts& facts)
{
    const std::string head = "permission denied on " + printableText(device);
    const std::optional<DeviceOwner> owner = facts.owner(device);
    if (!owner)
        return head + ": join the dialout group (sudo usermod -aG dialout $USER), then log out and in again.";
    const std::string group = printableText(owner->group);
    const std::string mode = modeText(owner->mode);
    const bool groupMayUse = (owner->mode & S_IRGRP) != 0 && (owner->mode & S_IWGRP) != 0;
    if (!groupMayUse) {
        const bool ownerMayUse = (owner->mode & S_IRUSR) != 0 && (owner->mode & S_IWUSR) != 0;
        const std::string who = ownerMayUse ? "only its owner " + printableText(owner->user) : "no one";
        return head + ": its mode " + mode + " lets " + who + " use it, not its group " + group
            + ". A udev rule with GROUP=\"dialout\", MODE=\"0660\" opens it to the dialout group.";
    }
    if (contains(facts.loginGroups(), owner->group))
        return head + " although this login is in its group " + group + " (" + mode
            + "): something beyond the file's mode, such as a sandbox the tool runs in, keeps it out.";
    if (contains(facts.memberGroups(), owner->group))
        return head + ": you were added to its group " + group + " (" + mode
            + "), but this login does not have that group yet: log out and in again.";
    return head + ": it belongs to group " + group + " (" + mode + ") and you are not a member. Join "
        + "the group (sudo usermod -aG " + group + " $USER), then log out and in again.";
}

std::string processText(const ProcessInfo& process)
{
    return printableText(process.name) + " (process " + std::to_string(process.pid) + ")";
}

// The udev rule that makes ModemManager leave the board alone.
std::string modemManagerRule(const std::string& device, const PortFacts& facts)
{
    const std::string ignore = "ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
    for (const PortInfo& port : facts.ports()) {
        if (port.device == device && port.vendorId && port.productId)
            return "ATTRS{idVendor}==\"" + usbIdDigits(*port.vendorId) + "\", ATTRS{idProduct}==\""
                + usbIdDigits(*port.productId) + "\", " + ignore;
    }
    const std::size_t slash = device.rfind('/');
    return "KERNEL==\"" + printableText(device.substr(slash == std::string::npos ? 0 : slash + 1)) + "\", "
        + ignore;
}

// Follows the name of the ModemManager process, in the same sentence.
std::string modemManagerAdvice(const std::string& device, const PortFacts& facts, const NextStep& step)
{
    return ", which tries every new modem-like device for a few seconds after it appears: wait a few "
           "seconds and "
        + std::string(step.tryAgain) + ". To make it leave the board alone, add the udev rule "
        + modemManagerRule(device, facts) + " to a file in /etc/udev/rules.d/.";
}

// A word the shell takes as it stands: quoted unless every character is plain.
std::string shellWord(const std::string& text)
{
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
    });
    if (plain)
        return printableText(text);
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return printableText(quoted + "'");
}

// A lock file whose process has ended: nothing holds the port, but the
// library will not open it while the file is there, and a file of another
// user's (root's, after a run with sudo) only that user can remove.
std::string staleLockDiagnosis(const std::string& device, const DeviceLock& lock, const NextStep& step)
{
    const std::string remove = "rm " + shellWord(lock.file);
    const std::string head = "stale lock on " + printableText(device) + ": the lock file " + printableText(lock.file)
        + " names process " + std::to_string(lock.pid) + ", which no longer runs";
    if (lock.removableHere)
        return head + ": remove it (" + remove + "), then " + std::string(step.tryAgain) + ".";
    return head + ", and belongs to " + printableText(lock.fileOwner) + ", so only " + printableText(lock.fileOwner)
        + " may remove it: sudo " + remove + ", then " + std::string(step.tryAgain) + ".";
}

std::string busyDiagnosis(const std::string& device, const PortFacts& facts, const NextStep& step)
{
    const std::optional<DeviceLock> lock = facts.lock(device);
    if (lock && lock->pid > 0 && !lock->process)
        return staleLockDiagnosis(device, *lock, step);
    const std::string head = "held by another program: " + printableText(device);
    const DeviceHolders holders = facts.holders(device);
    for (const ProcessInfo& holder : holders.programs) {
        if (holder.name == kModemManager)
            return head + ", " + processText(holder) + modemManagerAdvice(device, facts, step);
    }
    if (!holders.programs.empty()) {
        std::vector<std::string> named;
        for (const ProcessInfo& holder : holders.programs)
            named.push_back(processText(holder));
        return head + ", " + joined(named) + ": close " + (named.size() == 1 ? "it" : "them")
            + " there, then " + std::string(step.tryAgain) + ".";
    }
    // Another user's program shows no open files, but its lock names it.
    if (lock && lock->process)
        return head + ", " + processText(*lock->process) + ", which holds its lock file " + printableText(lock->file)
            + ": close it there, then " + std::string(step.tryAgain) + ".";
    if (!holders.allSeen) {
        // Its open files are the system's to see, not this user's.
        if (const std::optional<ProcessInfo> modemManager = facts.modemManager())
            return head + ", most likely " + processText(*modemManager)
                + modemManagerAdvice(device, facts, step);
        return head + ", one this user cannot see (it runs as another user): close it, then "
            + std::string(step.tryAgain) + ".";
    }
    return head + ", though no program has it open any more: " + std::string(step.retry) + ".";
}

}  // namespace

std::string portDiagnosis(const PortError& error, const PortFacts& facts, DiagnosisFor reader)
{
    const NextStep& step = nextStep(reader);
    const std::string device = printableText(error.detail);
    // A port on another computer: none of this computer's facts tell of it.
    if (error.kind == PortErrorKind::BadSetting && hasNetworkScheme(error.detail))
        return portErrorText(error) + ".";
    if (error.kind != PortErrorKind::BadSetting && error.kind != PortErrorKind::NoSetting && isNetworkError(error))
        return networkDiagnosis(error, reader);
    switch (error.kind) {
    case PortErrorKind::NoSuchPort:
    case PortErrorKind::NotSerialDevice:
    case PortErrorKind::BadSetting:
    case PortErrorKind::NoSetting:
        return portErrorText(error) + "; " + choosingAdvice(facts, step);
    case PortErrorKind::PermissionDenied:
        return permissionDiagnosis(error.detail, facts);
    case PortErrorKind::Busy:
        return busyDiagnosis(error.detail, facts, step);
    case PortErrorKind::Disconnected:
        return "device disconnected: " + device + "; " + std::string(step.reconnects);
    case PortErrorKind::Stalled:
        return "device stalled: " + device + " took nothing for " + std::to_string(SerialPort::kStallTimeout.count())
            + " seconds, so the port was closed; check that the board is on and "
              "its cable sound, then "
            + std::string(step.sendAgain) + ".";
    case PortErrorKind::HostNotFound:
    case PortErrorKind::NothingListens:
    case PortErrorKind::Refused:
    case PortErrorKind::NoAnswer:
        return networkDiagnosis(error, reader);
    case PortErrorKind::System:
        break;
    }
    return portErrorText(error);
}

}  // namespace nubric

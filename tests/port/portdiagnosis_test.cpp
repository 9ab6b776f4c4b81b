// Every diagnosis from fed facts: the ports present, the device's owner, the
// user's groups, the programs holding the device, ModemManager and brltty.
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "doubles/fedportfacts.h"
#include "port/portdiagnosis.h"
#include "support/portinfos.h"

using namespace nubric;
using nubric::test::portInfo;

namespace {

// Permission bits are OR'ed with this file-type bit in withOwner, so the expected texts render a
// mode as a character device: kCharDevice | 0660 reads as "crw-rw----", and kCharDevice | 0600 as
// "crw-------".
constexpr unsigned kCharDevice = S_IFCHR;


// A known adapter, a board with its own ids, and a built-in port given only a path. The expected
// texts show ids as lowercase hex pairs such as "10c4:ea60", and a port without ids shows no
// parentheses.
const PortInfo kCp2102 = portInfo("/dev/ttyUSB0", 0x10c4, 0xea60, "CP2102 USB to UART Bridge Controller");
const PortInfo kBoard = portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board");
const PortInfo kBuiltin = portInfo("/dev/ttyS0");

// Only the present ports are set; every other fact keeps the FedPortFacts default.
FedPortFacts withPorts(std::vector<PortInfo> ports)
{
    FedPortFacts facts;
    facts.present = std::move(ports);
    return facts;
}

// The built-in port is always present so that, when brltty is not blamed, the diagnosis falls back
// to listing /dev/ttyS0, as the "listed" text expects.
FedPortFacts withBrltty(bool installed, std::vector<UsbAdapter> portless)
{
    FedPortFacts facts = withPorts({kBuiltin});
    facts.brltty = installed;
    facts.portlessAdapters = std::move(portless);
    return facts;
}

// The owner is always root. login is the groups this login has now; member is the groups the user
// belongs to. Only a difference between the two yields "added, but not in this login".
FedPortFacts withOwner(const char* group, unsigned mode, std::vector<std::string> login,
                       std::vector<std::string> member)
{
    FedPortFacts facts;
    facts.deviceOwner = DeviceOwner{"root", group, kCharDevice | mode};
    facts.login = std::move(login);
    facts.member = std::move(member);
    return facts;
}

// The board and the built-in port are present so the ModemManager rule can be built from the
// board's ids for /dev/ttyACM0, and from the kernel name for /dev/ttyS0, which has none. allSeen
// false stands for holders this user may not be able to see.
FedPortFacts withHolders(std::vector<ProcessInfo> programs, bool allSeen,
                         std::optional<ProcessInfo> modemManager = std::nullopt)
{
    FedPortFacts facts = withPorts({kBoard, kBuiltin});
    facts.holding = DeviceHolders{std::move(programs), allSeen};
    facts.modemManagerProcess = std::move(modemManager);
    return facts;
}

// Built on withHolders with no programs and allSeen false. A lock whose process is unknown
// therefore ends in the unseen-holder text, as the pid 0 case shows. The default file name matches
// /dev/ttyACM0.
FedPortFacts withLock(long pid, std::optional<ProcessInfo> process, const char* owner, bool removable,
                      std::string file = "/run/lock/LCK..ttyACM0")
{
    FedPortFacts facts = withHolders({}, false);
    facts.deviceLock = DeviceLock{std::move(file), pid, std::move(process), owner, removable};
    return facts;
}

// name labels the failure through SCOPED_TRACE; diagnosis is compared whole, not searched for a
// part.
struct Case {
    const char* name;
    PortError error;
    FedPortFacts facts;
    std::string diagnosis;
};

// Calls portDiagnosis with its default audience; the expected texts show that audience as the
// window, which asks for a click into the terminal box.
void expectDiagnoses(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(portDiagnosis(c.error, c.facts), c.diagnosis);
    }
}

// The shared middle of every window-side ModemManager text. Each case appends the udev rule that
// fits its port.
const std::string kModemManagerWait =
    ", which tries every new modem-like device for a few seconds after it appears: wait a few seconds "
    "and click into the terminal box again. To make it leave the board alone, add the udev rule ";

// Facts that must not be asked for.
struct UnaskedFacts final : PortFacts {
    // Every override goes through asked, so any lookup fails the test with the fact's name. It
    // still returns an empty value, so portDiagnosis can finish and its text is checked too.
    std::vector<PortInfo> ports() const override { return asked<std::vector<PortInfo>>("ports"); }
    std::optional<DeviceOwner> owner(const std::string&) const override { return asked<std::optional<DeviceOwner>>("owner"); }
    std::vector<std::string> loginGroups() const override { return asked<std::vector<std::string>>("loginGroups"); }
    std::vector<std::string> memberGroups() const override { return asked<std::vector<std::string>>("memberGroups"); }
    DeviceHolders holders(const std::string&) const override { return asked<DeviceHolders>("holders"); }
    std::optional<ProcessInfo> modemManager() const override { return asked<std::optional<ProcessInfo>>("modemManager"); }
    bool brlttyInstalled() const override { return asked<bool>("brlttyInstalled"); }
    std::vector<UsbAdapter> adaptersWithoutPort() const override { return asked<std::vector<UsbAdapter>>("adaptersWithoutPort"); }
    std::optional<DeviceLock> lock(const std::string&) const override { return asked<std::optional<DeviceLock>>("lock"); }

    // ADD_FAILURE does not abort, which is why a value-initialized T is returned and the caller
    // goes on.
    template <class T>
    static T asked(const char* fact)
    {
        ADD_FAILURE() << "asked for " << fact;
        return T{};
    }
};

}  // namespace

// Ports with ids come first, then the rest by name. The "many" case feeds ttyS3 down to ttyS0 but
// names ttyS0 and ttyS1, so five ports show three names and "2 more". One port asks to "choose
// it", several to "choose one". BadSetting shows the ESC byte escaped as \x1B.
TEST(PortDiagnosis, NoPortWhereTheSettingsPointListsThePortsPresent)
{
    expectDiagnoses({
        {"one board present: suggested, not chosen", {PortErrorKind::NoSuchPort, "/dev/ttyS2"},
         withPorts({kCp2102}),
         "no such port: /dev/ttyS2; present: /dev/ttyUSB0 (CP2102 USB to UART Bridge Controller, "
         "10c4:ea60). Right-click the terminal box to choose it."},
        {"likely boards first", {PortErrorKind::NoSuchPort, "/dev/ttyUSB1"},
         withPorts({kBuiltin, kCp2102, kBoard}),
         "no such port: /dev/ttyUSB1; present: /dev/ttyACM0 (USB board, cafe:4001), /dev/ttyUSB0 "
         "(CP2102 USB to UART Bridge Controller, 10c4:ea60) and /dev/ttyS0. Right-click the terminal box "
         "to choose one."},
        {"many ports are counted", {PortErrorKind::NoSuchPort, "/dev/ttyUSB1"},
         withPorts({portInfo("/dev/ttyS3"), portInfo("/dev/ttyS2"), portInfo("/dev/ttyS1"), kBuiltin, kBoard}),
         "no such port: /dev/ttyUSB1; present: /dev/ttyACM0 (USB board, cafe:4001), /dev/ttyS0, "
         "/dev/ttyS1 and 2 more. Right-click the terminal box to choose one."},
        {"nothing present", {PortErrorKind::NoSuchPort, "/dev/ttyUSB0"}, withPorts({}),
         "no such port: /dev/ttyUSB0; no serial ports found: is the board plugged in? Then right-click "
         "the terminal box to choose its port."},
        {"not a serial device", {PortErrorKind::NotSerialDevice, "/etc/passwd"}, withPorts({kBoard}),
         "not a serial device: /etc/passwd; present: /dev/ttyACM0 (USB board, cafe:4001). Right-click "
         "the terminal box to choose it."},
        {"no settings file", {PortErrorKind::NoSetting, "settings file missing: Nubric.ini"}, withPorts({kBoard}),
         "settings file missing: Nubric.ini; present: /dev/ttyACM0 (USB board, cafe:4001). Right-click "
         "the terminal box to choose it."},
        {"an item that is no port, escaped", {PortErrorKind::BadSetting, "COM\x1B[2J"}, withPorts({}),
         "no port named COM\\x1B[2J: Nubric.ini gives a port number, a device path such as /dev/ttyUSB0, or a network port such as rfc2217://lab1:2001; "
         "no serial ports found: is the board plugged in? Then right-click the terminal box to choose its "
         "port."},
    });
}

// brltty is blamed only when it is installed and a USB adapter has no port. Either fact alone
// falls back to listing the ports present.
TEST(PortDiagnosis, AnAdapterWithoutAPortAndBrlttyInstalledBlamesBrltty)
{
    const std::string brltty =
        "no such port: /dev/ttyUSB0; the USB serial adapter 1a86:7523 (USB Serial) is plugged in but has "
        "no port, which happens when brltty, a braille display driver, claims it. Unless you use a "
        "braille display, remove brltty (sudo apt remove brltty) or turn it off (sudo systemctl mask "
        "brltty-udev.service), then plug the adapter in again.";
    // What either half alone gives: the one present port, /dev/ttyS0.
    const std::string listed = "no such port: /dev/ttyUSB0; present: /dev/ttyS0. Right-click the terminal box "
                               "to choose it.";
    const PortError missing{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"};
    expectDiagnoses({
        {"both", missing, withBrltty(true, {{0x1a86, 0x7523, "USB Serial"}}), brltty},
        {"brltty without such an adapter", missing, withBrltty(true, {}), listed},
        {"such an adapter without brltty", missing, withBrltty(false, {{0x1a86, 0x7523, "USB Serial"}}), listed},
    });
}

// Groups decide the first three cases: in neither list means join; in member but not login means
// log in again; in both means something beyond the mode. Modes 0600 and 0620 give the group no
// read-write access, so both get the udev rule. With no owner fed, only the generic join advice is
// left.
TEST(PortDiagnosis, PermissionDeniedNamesTheGroupAndWhatTheLoginLacks)
{
    const PortError denied{PortErrorKind::PermissionDenied, "/dev/ttyUSB0"};
    expectDiagnoses({
        {"not a member", denied, withOwner("dialout", 0660, {"alice", "plugdev"}, {"alice", "plugdev"}),
         "permission denied on /dev/ttyUSB0: it belongs to group dialout (crw-rw----) and you are not a "
         "member. Join the group (sudo usermod -aG dialout $USER), then log out and in again."},
        {"added, but not in this login", denied,
         withOwner("dialout", 0660, {"alice", "plugdev"}, {"alice", "dialout", "plugdev"}),
         "permission denied on /dev/ttyUSB0: you were added to its group dialout (crw-rw----), but this "
         "login does not have that group yet: log out and in again."},
        {"in the group and still denied", denied, withOwner("uucp", 0660, {"alice", "uucp"}, {"alice", "uucp"}),
         "permission denied on /dev/ttyUSB0 although this login is in its group uucp (crw-rw----): "
         "something beyond the file's mode, such as a sandbox the tool runs in, keeps it out."},
        {"no room for the group", denied, withOwner("dialout", 0600, {"alice"}, {"alice", "dialout"}),
         "permission denied on /dev/ttyUSB0: its mode crw------- lets only its owner root use it, not its "
         "group dialout. A udev rule with GROUP=\"dialout\", MODE=\"0660\" opens it to the dialout group."},
        {"group may read only", denied, withOwner("tty", 0620, {"alice"}, {"alice"}),
         "permission denied on /dev/ttyUSB0: its mode crw--w---- lets only its owner root use it, not its "
         "group tty. A udev rule with GROUP=\"dialout\", MODE=\"0660\" opens it to the dialout group."},
        {"owner unknown", denied, FedPortFacts{},
         "permission denied on /dev/ttyUSB0: join the dialout group (sudo usermod -aG dialout $USER), then "
         "log out and in again."},
    });
}

// One holder gets "close it", two get "close them". ModemManager seen holding the port is named
// outright; only running, with the holder unseen, it is "most likely". With every holder seen and
// none left, a running ModemManager is not blamed. Control bytes in a program's name are escaped.
TEST(PortDiagnosis, HeldByAnotherProgramNamesItAndKnowsModemManager)
{
    const PortError busy{PortErrorKind::Busy, "/dev/ttyACM0"};
    // Used both as a seen holder and as the running ModemManager process, so both texts name
    // process 612.
    const ProcessInfo modemManager{"ModemManager", 612};
    const std::string rule =
        "ATTRS{idVendor}==\"cafe\", ATTRS{idProduct}==\"4001\", ENV{ID_MM_DEVICE_IGNORE}=\"1\" to a file in "
        "/etc/udev/rules.d/.";
    expectDiagnoses({
        {"a terminal program", busy, withHolders({{"minicom", 4242}}, true),
         "held by another program: /dev/ttyACM0, minicom (process 4242): close it there, then click into "
         "the terminal box again."},
        {"two programs", busy, withHolders({{"screen", 17}, {"nubric", 4243}}, false),
         "held by another program: /dev/ttyACM0, screen (process 17) and nubric (process 4243): close them "
         "there, then click into the terminal box again."},
        {"ModemManager seen holding it", busy, withHolders({modemManager}, true),
         "held by another program: /dev/ttyACM0, ModemManager (process 612)" + kModemManagerWait + rule},
        {"ModemManager running, the holder unseen", busy, withHolders({}, false, modemManager),
         "held by another program: /dev/ttyACM0, most likely ModemManager (process 612)" + kModemManagerWait
             + rule},
        {"an unseen holder", busy, withHolders({}, false),
         "held by another program: /dev/ttyACM0, one this user cannot see (it runs as another user): close "
         "it, then click into the terminal box again."},
        {"no holder left", busy, withHolders({}, true, modemManager),
         "held by another program: /dev/ttyACM0, though no program has it open any more: click into the "
         "terminal box to try again."},
        {"ModemManager on a port without ids", {PortErrorKind::Busy, "/dev/ttyS0"}, withHolders({modemManager}, true),
         "held by another program: /dev/ttyS0, ModemManager (process 612)" + kModemManagerWait
             + "KERNEL==\"ttyS0\", ENV{ID_MM_DEVICE_IGNORE}=\"1\" to a file in /etc/udev/rules.d/."},
        {"a program's name is shown escaped", busy, withHolders({{"evil\x1B]0;x\x07", 9}}, true),
         "held by another program: /dev/ttyACM0, evil\\x1B]0;x\\x07 (process 9): close it there, then click "
         "into the terminal box again."},
    });
}

// A lock whose process is gone is stale. Whether it can be removed picks "sudo rm" or plain "rm".
// A name with a quote is single-quoted, with each quote written as '\''. A lock whose process runs
// is reported as that program holding the port, naming the lock file.
TEST(PortDiagnosis, AStaleLockIsToldApartFromAProgramHoldingThePort)
{
    const PortError busy{PortErrorKind::Busy, "/dev/ttyACM0"};
    expectDiagnoses({
        {"root's lock, its process gone", busy, withLock(4242, std::nullopt, "root", false),
         "stale lock on /dev/ttyACM0: the lock file /run/lock/LCK..ttyACM0 names process 4242, which no longer "
         "runs, and belongs to root, so only root may remove it: sudo rm /run/lock/LCK..ttyACM0, then click "
         "into the terminal box again."},
        {"the user's own lock", busy, withLock(4242, std::nullopt, "alice", true),
         "stale lock on /dev/ttyACM0: the lock file /run/lock/LCK..ttyACM0 names process 4242, which no longer "
         "runs: remove it (rm /run/lock/LCK..ttyACM0), then click into the terminal box again."},
        {"a name the shell would split", busy,
         withLock(7, std::nullopt, "root", false, "/run/lock/LCK.._home_al's board"),
         "stale lock on /dev/ttyACM0: the lock file /run/lock/LCK.._home_al's board names process 7, which no "
         "longer runs, and belongs to root, so only root may remove it: sudo rm '/run/lock/LCK.._home_al'\\''s "
         "board', then click into the terminal box again."},
        {"its process runs: another user's program", busy,
         withLock(4242, ProcessInfo{"minicom", 4242}, "bob", false),
         "held by another program: /dev/ttyACM0, minicom (process 4242), which holds its lock file "
         "/run/lock/LCK..ttyACM0: close it there, then click into the terminal box again."},
        {"a lock naming no process", busy, withLock(0, std::nullopt, "root", false),
         "held by another program: /dev/ttyACM0, one this user cannot see (it runs as another user): close "
         "it, then click into the terminal box again."},
    });
    // The same stale root lock for the command line: only the closing words change, with no click
    // asked for.
    const std::string onTheCommandLine =
        portDiagnosis(busy, withLock(4242, std::nullopt, "root", false), DiagnosisFor::CommandLine);
    EXPECT_TRUE(onTheCommandLine.ends_with("sudo rm /run/lock/LCK..ttyACM0, then try again.")) << onTheCommandLine;
}

TEST(PortDiagnosis, ADisconnectedDeviceIsToldWhatBringsItBackWithoutAskingTheSystem)
{
    // A loss is noticed on a timer tick: it must cost no look at the system.
    const UnaskedFacts unasked;
    // UnaskedFacts would fail the test if Disconnected looked anything up, so this text is built
    // from the error alone.
    EXPECT_EQ(portDiagnosis({PortErrorKind::Disconnected, "/dev/ttyUSB0"}, unasked),
              "device disconnected: /dev/ttyUSB0; plug it in again, then click into the terminal box, or Run or "
              "EEPROM.");
    // While the window waits for the board it opens the port by itself: no word asks for a click.
    EXPECT_EQ(portDiagnosis({PortErrorKind::Disconnected, "/dev/ttyUSB0"}, unasked, DiagnosisFor::WindowWaiting),
              "device disconnected: /dev/ttyUSB0; plug it in again: the terminal connects again by itself once it "
              "is back.");
    // Busy still needs its holders, so fed facts stand in here. Under WindowWaiting the advice
    // ends with the terminal opening the port by itself.
    const std::string held = portDiagnosis({PortErrorKind::Busy, "/dev/ttyACM0"}, withHolders({{"minicom", 4242}}, true),
                                           DiagnosisFor::WindowWaiting);
    EXPECT_EQ(held, "held by another program: /dev/ttyACM0, minicom (process 4242): close it there, then the terminal "
                    "opens it by itself.");
    // A System error's text is passed on unchanged, again without asking any fact.
    EXPECT_EQ(portDiagnosis({PortErrorKind::System, "cannot open /dev/ttyUSB0: Input/output error"}, unasked),
              "cannot open /dev/ttyUSB0: Input/output error");
}

// The command-line audience replaces every click with --port, trying again, or running the command
// again. With several ports it also offers --all.
TEST(PortDiagnosis, OnTheCommandLineTheAdviceNamesPortAndTryingAgain)
{
    const PortError busy{PortErrorKind::Busy, "/dev/ttyACM0"};
    const PortError missing{PortErrorKind::NoSuchPort, "/dev/ttyUSB1"};
    const std::vector<Case> cases{
        {"one port present", missing, withPorts({kCp2102}),
         "no such port: /dev/ttyUSB1; present: /dev/ttyUSB0 (CP2102 USB to UART Bridge Controller, "
         "10c4:ea60). Give it with --port."},
        {"several", missing, withPorts({kBuiltin, kBoard}),
         "no such port: /dev/ttyUSB1; present: /dev/ttyACM0 (USB board, cafe:4001) and /dev/ttyS0. Give one "
         "with --port, or --all for every USB serial port."},
        {"none", missing, withPorts({}),
         "no such port: /dev/ttyUSB1; no serial ports found: is the board plugged in? Then give its port "
         "with --port."},
        {"a holder", busy, withHolders({{"minicom", 4242}}, true),
         "held by another program: /dev/ttyACM0, minicom (process 4242): close it there, then try again."},
        {"an unseen holder", busy, withHolders({}, false),
         "held by another program: /dev/ttyACM0, one this user cannot see (it runs as another user): close "
         "it, then try again."},
        {"no holder left", busy, withHolders({}, true),
         "held by another program: /dev/ttyACM0, though no program has it open any more: try again."},
        {"ModemManager", busy, withHolders({{"ModemManager", 612}}, true),
         "held by another program: /dev/ttyACM0, ModemManager (process 612), which tries every new "
         "modem-like device for a few seconds after it appears: wait a few seconds and try again. To make it "
         "leave the board alone, add the udev rule ATTRS{idVendor}==\"cafe\", ATTRS{idProduct}==\"4001\", "
         "ENV{ID_MM_DEVICE_IGNORE}=\"1\" to a file in /etc/udev/rules.d/."},
        {"disconnected", {PortErrorKind::Disconnected, "/dev/ttyUSB0"}, FedPortFacts{},
         "device disconnected: /dev/ttyUSB0; once it is back, run the command again."},
    };
    // Unlike expectDiagnoses, each case is diagnosed for the command line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string diagnosis = portDiagnosis(c.error, c.facts, DiagnosisFor::CommandLine);
        EXPECT_EQ(diagnosis, c.diagnosis);
        // Checked apart from the whole text so that any future case's wording is also kept free of
        // window words.
        EXPECT_EQ(diagnosis.find("terminal box"), std::string::npos);
    }
}

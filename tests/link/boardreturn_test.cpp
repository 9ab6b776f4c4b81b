// The watch for a board to come back: port lists fed in for the USB cases,
// a fake /sys for what the system tells of its devices.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "link/boardreturn.h"
#include "port/systemportpresence.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

// Builds a PortIdentity whose first two fields, path and device, both get the device node,
// followed by the serial number, the vendor and product ids, and the USB port.
PortIdentity usb(std::string device, std::string serial, std::uint16_t vendor, std::uint16_t product,
                 std::string usbPort)
{
    return PortIdentity{device, device, std::move(serial), vendor, product, std::move(usbPort)};
}

PortIdentity plain(std::string device)
{
    return PortIdentity{device, device, {}, {}, {}, {}};
}

// Both adapters sit at /dev/ttyUSB0 in USB port 1-2. Only kAdapter has a serial number, so the
// cases can set matching by serial number apart from matching by ids and USB port.
const PortIdentity kAdapter = usb("/dev/ttyUSB0", "A10K3", 0x0403, 0x6001, "1-2");
const PortIdentity kNoSerial = usb("/dev/ttyUSB0", "", 0x1a86, 0x7523, "1-2");

// One scenario: the port chosen, the ports present after it went, and the path the watch must then
// propose.
struct ReturnCase {
    const char* name;
    PortIdentity chosenPort;      // what was open when the user's port was chosen
    std::string chosenPath;       // the path the user gave
    std::vector<PortIdentity> after;  // the ports present once it vanished
    std::optional<std::string> back;  // the path proposed, if any
};

// Googletest finds this overload and prints only the case's name in failure messages, rather than
// the struct's bytes.
void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

class BoardReturnCases : public ::testing::TestWithParam<ReturnCase> {};

// A proposal must not be used up by being read: the second look after the ports return must give
// the same answer as the first.
TEST_P(BoardReturnCases, ProposesOnlyThePortTheUserChose)
{
    const ReturnCase& c = GetParam();
    // The watch reads this presence on each later look, so assigning `present` between calls is
    // how the test moves the world on.
    FedPortPresence presence;
    presence.present = {c.chosenPort};
    BoardReturn watch(presence);
    watch.chose(c.chosenPath);
    EXPECT_EQ(watch.look(), std::nullopt) << "nothing is looked for while the port is open";

    // The port list is emptied before lost() is called, as if the device had already gone when the
    // loss was reported.
    presence.present.clear();
    watch.lost();
    EXPECT_EQ(watch.look(), std::nullopt) << "gone";
    presence.present = c.after;
    EXPECT_EQ(watch.look(), c.back);
    EXPECT_EQ(watch.look(), c.back) << "asked again, as after a reopening that failed";
}

// Rules these cases pin down: a port without USB facts comes back only at its own path. An adapter
// with a serial number is found by that serial and the same vendor and product ids wherever it
// appears, but never by path alone. An adapter without a serial is found only by its ids in the
// same USB port. A link the user gave is proposed by the link, whatever device it now leads to.
INSTANTIATE_TEST_SUITE_P(
    Ports, BoardReturnCases,
    ::testing::Values(
        ReturnCase{"a port without USB at its path", plain("/dev/ttyS0"), "/dev/ttyS0",
                   {plain("/dev/ttyS1"), plain("/dev/ttyS0")}, "/dev/ttyS0"},
        ReturnCase{"a port without USB never elsewhere", plain("/dev/ttyS0"), "/dev/ttyS0", {plain("/dev/ttyS1")},
                   std::nullopt},
        ReturnCase{"a link the user gave, back", {"/home/u/board", "/dev/pts/4", {}, {}, {}, {}}, "/home/u/board",
                   {{"/home/u/board", "/dev/pts/7", {}, {}, {}, {}}}, "/home/u/board"},
        ReturnCase{"the adapter at its path", kAdapter, "/dev/ttyUSB0", {kAdapter}, "/dev/ttyUSB0"},
        ReturnCase{"the adapter by its serial number, elsewhere", kAdapter, "/dev/ttyUSB0",
                   {usb("/dev/ttyUSB3", "OTHER", 0x0403, 0x6001, "1-2"), usb("/dev/ttyUSB1", "A10K3", 0x0403, 0x6001, "1-4")},
                   "/dev/ttyUSB1"},
        ReturnCase{"another adapter of the kind at the adapter's path", kAdapter, "/dev/ttyUSB0",
                   {usb("/dev/ttyUSB0", "B77", 0x0403, 0x6001, "1-2")}, std::nullopt},
        ReturnCase{"the serial number of another maker's chip", kAdapter, "/dev/ttyUSB0",
                   {usb("/dev/ttyUSB1", "A10K3", 0x10c4, 0xea60, "1-2")}, std::nullopt},
        ReturnCase{"no USB device at the adapter's path", kAdapter, "/dev/ttyUSB0", {plain("/dev/ttyUSB0")},
                   std::nullopt},
        ReturnCase{"without a serial number: its ids in its USB port, elsewhere", kNoSerial, "/dev/ttyUSB0",
                   {usb("/dev/ttyUSB1", "", 0x1a86, 0x7523, "1-2")}, "/dev/ttyUSB1"},
        ReturnCase{"without a serial number: its ids in another USB port", kNoSerial, "/dev/ttyUSB0",
                   {usb("/dev/ttyUSB1", "", 0x1a86, 0x7523, "1-3")}, std::nullopt},
        ReturnCase{"without a serial number: other ids in its USB port", kNoSerial, "/dev/ttyUSB0",
                   {usb("/dev/ttyACM0", "", 0x2341, 0x0043, "1-2")}, std::nullopt},
        ReturnCase{"a link by id to the adapter, back", {"/dev/serial/by-id/usb-FTDI_A10K3", "/dev/ttyUSB0", "A10K3",
                                                       0x0403, 0x6001, "1-2"},
                   "/dev/serial/by-id/usb-FTDI_A10K3",
                   {{"/dev/serial/by-id/usb-FTDI_A10K3", "/dev/ttyUSB2", "A10K3", 0x0403, 0x6001, "1-2"}},
                   "/dev/serial/by-id/usb-FTDI_A10K3"}),
    [](const ::testing::TestParamInfo<ReturnCase>& c) {
        // Googletest parameter names may hold only letters, digits and underscores, so only the
        // letters and digits are kept. For example, "a port without USB at its path" becomes
        // "aportwithoutUSBatitspath".
        std::string name;
        // Each byte is cast to unsigned char before isalnum, which is undefined for negative
        // values other than EOF.
        for (const char* p = c.param.name; *p != '\0'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)) != 0)
                name += *p;
        return name;
    });

// `listings` counts how often the fed presence was asked for its ports. Choosing a port lists
// nothing, and twenty looks in a quiet wait must cost only the one listing made after the loss.
TEST(BoardReturn, ListsTheDevicesOnlyAfterOneCameOrWent)
{
    FedPortPresence presence;
    presence.present = {kAdapter};
    BoardReturn watch(presence);
    watch.chose("/dev/ttyUSB0");
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(presence.listings, 0);

    // This adapter has the same ids but a different serial number (B77) and a different USB port,
    // so it must never be proposed.
    presence.present = {usb("/dev/ttyUSB1", "B77", 0x0403, 0x6001, "1-3")};
    watch.lost();
    EXPECT_TRUE(watch.watching());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(watch.look(), std::nullopt);
    EXPECT_EQ(presence.listings, 1) << "one listing for a wait in which nothing came";

    // A new device arrives, so the next look lists again (2 in all) and finds serial A10K3 with
    // the adapter's ids.
    presence.present.push_back(usb("/dev/ttyUSB2", "A10K3", 0x0403, 0x6001, "1-2"));
    EXPECT_EQ(watch.look(), "/dev/ttyUSB2");
    EXPECT_EQ(presence.listings, 2);

    // Reopening at the new path stops the watch. chosen() still holds /dev/ttyUSB0, so a later
    // loss watches for the user's port, not for ttyUSB2.
    watch.reopened("/dev/ttyUSB2");
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(watch.look(), std::nullopt);
    EXPECT_EQ(watch.chosen().path, "/dev/ttyUSB0") << "the user's choice stays the port watched for";
}

// For ports without USB facts, a port still present right after the loss counts as the one lost.
// It is proposed only once it has been seen gone and then there again, with a stricter rule for
// pseudo-terminal numbers.
TEST(BoardReturn, APortWithoutUsbFactsIsBackOnlyAsANewDevice)
{
    // A link the user named to a pseudo-terminal, as a board stand-in makes it.
    const std::string link = "/home/u/board";
    // The user's link, leading to pseudo-terminal 4 when the port was chosen.
    const PortIdentity first{link, "/dev/pts/4", {}, {}, {}, {}};
    struct Case {
        const char* name;
        bool linkRemoved;            // while gone: the link removed, or left leading nowhere
        std::string deviceAfter;     // where the link leads once it is there again
        bool back;
    };
    // While the port is gone, the link is either removed or left in leadingNowhere. Once removed,
    // any return of the link counts. Once left dangling, a return to the same pts number does not
    // count, but a return to another number does.
    const Case cases[] = {
        {"made anew, the kernel giving the same number", true, "/dev/pts/4", true},
        {"made anew to another number", true, "/dev/pts/7", true},
        // The number the board had is another program's once it went.
        {"left leading nowhere, the number given to another program", false, "/dev/pts/4", false},
        {"left leading nowhere, then to another number", false, "/dev/pts/7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FedPortPresence presence;
        presence.present = {first};
        BoardReturn watch(presence);
        watch.chose(link);
        watch.lost();
        // Right after lost(), the fed presence still lists the link, and that must not be taken
        // for a return.
        EXPECT_EQ(watch.look(), std::nullopt) << "still there right after the loss: what was lost";
        presence.present.clear();
        // Putting the link in leadingNowhere stands for a link that is still named in the file
        // system but leads to no device.
        if (!c.linkRemoved)
            presence.leadingNowhere = {link};
        EXPECT_EQ(watch.look(), std::nullopt);
        presence.leadingNowhere.clear();
        presence.present = {{link, c.deviceAfter, {}, {}, {}, {}}};
        EXPECT_EQ(watch.look(), c.back ? std::optional<std::string>(link) : std::nullopt);
        if (!c.back)
            continue;
        // After a reopen and a fresh loss, the link still being there at its new number must again
        // not count as back.
        watch.reopened(link);
        watch.lost();
        EXPECT_EQ(watch.look(), std::nullopt) << "its number now is the one lost";
    }

    // A bare pseudo-terminal the user named: its number, gone and there again, is someone else's.
    FedPortPresence bare;
    // Here the user chose the pseudo-terminal itself. The same path seen gone and then present
    // again is still not proposed.
    bare.present = {plain("/dev/pts/4")};
    BoardReturn pts(bare);
    pts.chose("/dev/pts/4");
    pts.lost();
    bare.present.clear();
    EXPECT_EQ(pts.look(), std::nullopt);
    bare.present = {plain("/dev/pts/4")};
    EXPECT_EQ(pts.look(), std::nullopt);

    // Another device without USB facts: still there right after the loss is
    // what was lost; gone and there again, it came back.
    FedPortPresence other;
    // rfcomm0 has no USB facts and is no pseudo-terminal. Seen gone and then present again, it is
    // proposed.
    other.present = {plain("/dev/rfcomm0")};
    BoardReturn radio(other);
    radio.chose("/dev/rfcomm0");
    radio.lost();
    EXPECT_EQ(radio.look(), std::nullopt);
    other.present.clear();
    EXPECT_EQ(radio.look(), std::nullopt);
    other.present = {plain("/dev/rfcomm0")};
    EXPECT_EQ(radio.look(), "/dev/rfcomm0");
}

// The watch looks on its own timer every kLookInterval and emits back with the path once the board
// is there.
TEST(BoardReturn, SaysBackFromItsTimerOnceTheBoardIsThere)
{
    // QEventLoop and QTimer need a core application object to exist.
    test::ensureCoreApplication();
    FedPortPresence presence;
    presence.present = {plain("/dev/ttyS0")};
    BoardReturn watch(presence);
    watch.chose("/dev/ttyS0");
    presence.present.clear();
    watch.lost();

    QEventLoop loop;
    std::vector<QString> said;
    // The slot records the path, reopens so the watch stops, and ends the loop. `said` must then
    // hold exactly one path, so back is emitted once.
    QObject::connect(&watch, &BoardReturn::back, [&](const QString& path) {
        said.push_back(path);
        watch.reopened(path.toStdString());
        loop.quit();
    });
    // A few looks find nothing; then the board is back.
    QTimer::singleShot(3 * BoardReturn::kLookInterval, [&] {
        EXPECT_TRUE(said.empty());
        presence.present = {plain("/dev/ttyS0")};
    });
    // A 30-second guard, so the test cannot hang if back is never emitted.
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);  // only should it never come
    loop.exec();
    EXPECT_EQ(said, std::vector<QString>{QStringLiteral("/dev/ttyS0")});
    EXPECT_FALSE(watch.watching());
}

void writeFile(const fs::path& file, const std::string& content)
{
    // The parent folders are made first, because ofstream does not create folders. The temporary
    // stream is flushed and closed at the end of the statement.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A tty in a fake /sys, below usbDevice when given, and its entry in /sys/class/tty.
void addTty(const fs::path& root, const std::string& name, const fs::path& below)
{
    // This mirrors the sysfs layout. For ttyUSB0 below usb1/1-2/1-2:1.0, the folder is
    // sys/devices/.../1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0, and sys/class/tty/ttyUSB0 is a relative
    // link to it, as in the kernel's tree.
    const fs::path folder = root / "sys/devices" / below / name / "tty" / name;
    fs::create_directories(folder);
    fs::create_directories(root / "sys/class/tty");
    fs::create_symlink(fs::relative(folder, root / "sys/class/tty"), root / "sys/class/tty" / name);
}

// Expected results: ttyUSB0 takes ids 0403/6001, serial A10K3 and USB port 1-2 from the folder
// above its interface folder 1-2:1.0. ttyACM0 gets an empty serial because 1-4.1 has no serial
// file. ttyS0 and ttyUSB9 have no USB device with ids above them and are left out.
TEST(SystemPortPresence, ReadsEachUsbPortsIdsSerialNumberAndUsbPortFromSys)
{
    const test::TempDir root;
    const fs::path bus = "pci0000:00/0000:00:14.0/usb1";
    writeFile(root.path() / "sys/devices" / bus / "1-2/idVendor", "0403\n");
    writeFile(root.path() / "sys/devices" / bus / "1-2/idProduct", "6001\n");
    writeFile(root.path() / "sys/devices" / bus / "1-2/serial", "A10K3\n");
    addTty(root.path(), "ttyUSB0", bus / "1-2/1-2:1.0");
    writeFile(root.path() / "sys/devices" / bus / "1-4.1/idVendor", "2341\n");
    writeFile(root.path() / "sys/devices" / bus / "1-4.1/idProduct", "0043\n");
    addTty(root.path(), "ttyACM0", bus / "1-4.1/1-4.1:1.0");
    addTty(root.path(), "ttyS0", "platform/serial8250");
    addTty(root.path(), "ttyUSB9", "platform/nowhere");  // no USB device above it
    // dev exists from the start, so the file added later is the only change the stamp must show.
    fs::create_directories(root.path() / "dev");

    const SystemPortPresence presence(root.path());
    std::vector<PortIdentity> found = presence.usbPorts();
    // Sorted by path so the check does not depend on the order usbPorts lists them in.
    std::sort(found.begin(), found.end(), [](const PortIdentity& a, const PortIdentity& b) { return a.path < b.path; });
    const std::string dev = (root.path() / "dev").string();
    EXPECT_EQ(found, (std::vector<PortIdentity>{usb(dev + "/ttyACM0", "", 0x2341, 0x0043, "1-4.1"),
                                                usb(dev + "/ttyUSB0", "A10K3", 0x0403, 0x6001, "1-2")}));

    // The stamp stays the same with nothing changed and differs once a device file appears in dev.
    const std::uint64_t before = presence.devicesStamp();
    EXPECT_EQ(presence.devicesStamp(), before);
    writeFile(root.path() / "dev/ttyUSB1", "");
    EXPECT_NE(presence.devicesStamp(), before) << "a device file came";
}

// exists means the path leads to a device; named means the name is in the file system, even as a
// dangling link. identify keeps the link as the path and the pseudo-terminal's slave as the
// device.
TEST(SystemPortPresence, APseudoTerminalIsThereUnderItsLinkAndGoneWithIt)
{
    test::PseudoTerminal board;
    const test::TempDir folder;
    const fs::path link = folder.path() / "board";
    fs::create_symlink(board.slavePath(), link);
    const SystemPortPresence presence;
    EXPECT_TRUE(presence.exists(link.string()));
    const std::optional<PortIdentity> there = presence.identify(link.string());
    ASSERT_TRUE(there);
    EXPECT_EQ(there->path, link.string());
    EXPECT_EQ(there->device, board.slavePath());
    EXPECT_FALSE(there->isUsb());
    // The folder exists in the file system but is no device.
    EXPECT_FALSE(presence.exists(folder.path().string())) << "a folder is no device";
    EXPECT_TRUE(presence.named(link.string()));
    fs::remove(link);
    EXPECT_FALSE(presence.exists(link.string()));
    EXPECT_FALSE(presence.named(link.string())) << "removed";
    EXPECT_EQ(presence.identify(link.string()), std::nullopt);
    // A link left leading nowhere is no device, but it is there.
    fs::create_symlink(folder.path() / "gone", link);
    EXPECT_FALSE(presence.exists(link.string()));
    EXPECT_TRUE(presence.named(link.string()));
}

}  // namespace

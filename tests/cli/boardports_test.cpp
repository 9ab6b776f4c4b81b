// Which devices a command goes to: --port values, --all, NUBRIC_PORT or the settings file.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/boardports.h"
#include "doubles/fedportfacts.h"
#include "port/portfacts.h"
#include "support/portinfos.h"
#include "support/tempdir.h"

using namespace nubric;
using nubric::test::portInfo;
using Devices = std::vector<std::string>;

namespace {

// Each test gets a fixed list of five ports, fed port facts and a settings path in a fresh folder.
// The settings file does not exist until a test writes it.
class BoardPortsTest : public ::testing::Test {
protected:
    // Resolves a request against the fixture's lister, settings path and facts, giving the device
    // paths or an error.
    CommandResult<Devices> devices(PortRequest request)
    {
        return requestedDevices(request, lister, settings, facts);
    }

    // /dev/ttyS0 comes with no ids and the others with ids. The expected --all order puts
    // /dev/ttyUSB2 before /dev/ttyUSB10, so it is not plain string order.
    FixedPortLister lister{{portInfo("/dev/ttyS0"), portInfo("/dev/ttyUSB10", 0x1a86, 0x7523),
                            portInfo("/dev/ttyACM0"), portInfo("/dev/ttyUSB2", 0x10c4, 0xea60),
                            portInfo("/dev/ttyAMA0", 0x0403, 0x6001)}};
    FedPortFacts facts;
    test::TempDir folder;
    // The path is declared after `folder` and built from it, so it relies on `folder` being
    // initialised first.
    std::filesystem::path settings = folder.path() / "Nubric.ini";
};

}  // namespace

// A bare number or COMn names /dev/ttyS one lower, case aside: "3" gives /dev/ttyS2, "com12" gives
// /dev/ttyS11 and COM4 gives /dev/ttyS3. A device path is kept as given.
TEST_F(BoardPortsTest, PortsAsGivenAllUsbPortsTheEnvironmentOrTheSettingsFile)
{
    EXPECT_EQ(devices({{"/dev/ttyUSB1", "3", "com12"}, false, ""}).value(),
              (Devices{"/dev/ttyUSB1", "/dev/ttyS2", "/dev/ttyS11"}));
    // The USB ones by ids or name, likely boards first: never the computer's own ttyS0.
    EXPECT_EQ(devices({{}, true, ""}).value(), (Devices{"/dev/ttyACM0", "/dev/ttyAMA0", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
    // Only the first item of the settings file's line, before the comma, names the port; the CRLF
    // ending is dropped.
    folder.write("Nubric.ini", "/dev/ttyUSB5, other items\r\n");
    EXPECT_EQ(devices({}).value(), Devices{"/dev/ttyUSB5"});
    // NUBRIC_PORT comes before the settings file, and after --port and --all.
    EXPECT_EQ(devices({{}, false, "COM4"}).value(), Devices{"/dev/ttyS3"});
    EXPECT_EQ(devices({{"/dev/ttyUSB1"}, false, "COM4"}).value(), Devices{"/dev/ttyUSB1"});
    // With --all the environment is ignored: the four USB ports come back, not COM4.
    EXPECT_EQ(devices({{}, true, "COM4"}).value().size(), 4u);
}

// Every wrong request ends as a usage error. Messages are matched by their start, because some,
// such as a missing settings file, go on with more detail.
TEST_F(BoardPortsTest, WhatNamesNoBoardIsSaidPlainly)
{
    test::TempDir links;
    const std::filesystem::path byId = links.path() / "usb-board-if00";
    // A link to /dev/ttyS0 gives one port a second name, so a duplicate is caught by what it
    // points to, not by its spelling.
    std::filesystem::create_symlink("/dev/ttyS0", byId);
    struct Case {
        const char* name;
        PortRequest request;
        ExitCode code;
        std::string message;
    };
    const Case cases[] = {
        {"both", {{"/dev/ttyUSB0"}, true, ""}, ExitCode::Usage, "give --port or --all, not both"},
        {"no port", {{"/dev/ttyUSB0", "COM0"}, false, ""}, ExitCode::Usage,
         "--port COM0 names no port: give a port number such as 3, a device path such as /dev/ttyUSB0 or a network "
         "port such as rfc2217://lab1:2001"},
        {"a device name without its folder", {{"ttyUSB0"}, false, ""}, ExitCode::Usage,
         "--port ttyUSB0 names no port: a device path starts with /dev/, as /dev/ttyUSB0 does"},
        {"the same in the environment", {{}, false, "ttyACM1"}, ExitCode::Usage,
         "NUBRIC_PORT=ttyACM1 names no port: a device path starts with /dev/, as /dev/ttyACM1 does"},
        {"a control character, escaped", {{"/dev/tty\x1b[2J"}, false, ""}, ExitCode::Usage,
         "--port /dev/tty\\x1B[2J names no port: give a port number such as 3, a device path such as "
         "/dev/ttyUSB0"},
        {"a network port without its port number", {{"socket://lab1"}, false, ""}, ExitCode::Usage,
         "--port socket://lab1 names no port: it has no port number after the host: write it as "
         "socket://lab1:2001"},
        {"one server's port under both protocols", {{"rfc2217://lab1:2001", "SOCKET://lab1:2001"}, false, ""},
         ExitCode::Usage, "--port SOCKET://lab1:2001: that port is given twice"},
        {"one port twice", {{"1", "/dev/ttyS0"}, false, ""}, ExitCode::Usage,
         "--port /dev/ttyS0: that port is given twice"},
        {"one port under two names", {{"/dev/ttyS0", byId.string()}, false, ""}, ExitCode::Usage,
         "--port " + byId.string() + ": that port is given twice"},
        {"no settings file", {}, ExitCode::Usage, "no port given with --port or --all, and settings file missing: "},
    };
    // Each case must fail, with the expected kind and a detail that starts with the expected
    // words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult<Devices> result = devices(c.request);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, c.code);
        EXPECT_TRUE(result.error().detail.starts_with(c.message)) << result.error().detail;
    }

    // A bare device name in the settings file gets the same word; a wrong number does not.
    folder.write("Nubric.ini", "ttyUSB0\r\n");
    EXPECT_TRUE(devices({}).error().detail.ends_with("(a device path starts with /dev/, as /dev/ttyUSB0 does)"))
        << devices({}).error().detail;
    folder.write("Nubric.ini", "COM0\r\n");
    // COM0 names no port, and no hint turns it into /dev/COM0.
    EXPECT_EQ(devices({}).error().detail.find("/dev/COM0"), std::string::npos) << devices({}).error().detail;

    // --all without a USB serial port: a port failure, with the ports there are.
    lister = FixedPortLister({portInfo("/dev/ttyS0")});
    const CommandResult<Devices> none = devices({{}, true, ""});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().kind, ExitCode::PortFailed);
    EXPECT_EQ(none.error().detail, "--all: no USB serial ports found: is the board plugged in? Other ports "
                                   "present: /dev/ttyS0; give one with --port.");
}

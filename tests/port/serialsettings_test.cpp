/*
 * Checks portDevice mapping a settings item to a device path, and SerialSettings with its
 * defaults, its text form and isValidLine.
 */
#include <string>

#include <gtest/gtest.h>

#include "port/portsettings.h"
#include "port/serialsettings.h"

using namespace nubric;

TEST(PortDevice, NumbersAndPathsName)
{
    // A number n, with leading zeros allowed, or COMn in any letter case, names /dev/ttyS(n−1).
    // For example, 03 gives ttyS2, and 9999, the largest accepted, gives ttyS9998. An absolute
    // path is kept as it stands.
    const std::pair<std::string, std::string> cases[] = {
        {"1", "/dev/ttyS0"},
        {"3", "/dev/ttyS2"},
        {"03", "/dev/ttyS2"},
        {"12", "/dev/ttyS11"},
        {"9999", "/dev/ttyS9998"},
        {"COM3", "/dev/ttyS2"},
        {"com12", "/dev/ttyS11"},
        {"Com1", "/dev/ttyS0"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0", "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0"},
    };
    for (const auto& [item, device] : cases) {
        SCOPED_TRACE(item);
        const PortResult<std::string> named = portDevice(item);
        ASSERT_TRUE(named) << named.error().detail;
        EXPECT_EQ(named.value(), device);
    }
}

TEST(PortDevice, RefusesWhatNamesNoPort)
{
    using namespace std::string_literals;
    // Refused are zero, signs, decimals, 10000 and beyond, a relative name, text after the number,
    // a NUL or CR inside, and COM with no number, a blank, a sign or extra letters. The detail is
    // always the item unchanged.
    const std::string cases[] = {
        "", "0", "-1", "+3", "3.0", "abc", "10000", "99999999999999999999", "ttyUSB0", "3: 9600",
        "/dev/tty\0S0"s, "COM", "COM0", "COM 3", "COMCOM3", "COM-3", "COM3:", "/dev/ttyUSB0\r"s,
    };
    for (const std::string& item : cases) {
        SCOPED_TRACE(item);
        const PortResult<std::string> named = portDevice(item);
        ASSERT_FALSE(named);
        EXPECT_EQ(named.error().kind, PortErrorKind::BadSetting);
        EXPECT_EQ(named.error().detail, item);
    }
}

TEST(SerialSettings, TheBoardsLineByDefault)
{
    const SerialSettings board{"/dev/ttyUSB0"};
    EXPECT_EQ(settingsText(board), "/dev/ttyUSB0 9600 N 8 2");
    EXPECT_TRUE(isValidLine(board));
    EXPECT_EQ(settingsText({"/dev/ttyS0", 19200, Parity::Even, 7, 1}), "/dev/ttyS0 19200 E 7 1");

    // Each of these fails isValidLine: a baud rate of 0 or below, 9 or 4 data bits, or 3 stop
    // bits.
    const SerialSettings nonsense[] = {
        {"/dev/ttyS0", 0}, {"/dev/ttyS0", -9600}, {"/dev/ttyS0", 9600, Parity::None, 9},
        {"/dev/ttyS0", 9600, Parity::None, 4}, {"/dev/ttyS0", 9600, Parity::None, 8, 3},
    };
    for (const SerialSettings& settings : nonsense)
        EXPECT_FALSE(isValidLine(settings)) << settingsText(settings);
}

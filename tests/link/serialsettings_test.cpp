/*
 * Checks parseSerialSettings, which turns a line of port name, speed, parity, data bits and stop
 * bits into SerialSettings, or into nothing when any part cannot be read. A COM number maps to the
 * /dev/ttyS device numbered one lower, and a /dev path is kept whole.
 */
#include <gtest/gtest.h>

#include "link/serialsettings.h"

using namespace nubric;

TEST(SerialSettings, ReadsPortSpeedAndFraming)
{
    struct Case {
        const char* text;
        const char* device;
        int baudRate;
        Parity parity;
        int dataBits;
        int stopBits;
    };
    // COM1 becomes /dev/ttyS0 and COM12 /dev/ttyS11. Leading zeros, blanks around every field and
    // lower case are accepted, and a by-path name keeps its inner colons.
    const Case cases[] = {
        {"COM1: 9600, N, 8, 2", "/dev/ttyS0", 9600, Parity::None, 8, 2},
        {"COM3: 9600, N, 8, 2", "/dev/ttyS2", 9600, Parity::None, 8, 2},
        {"COM03:19200,E,7,1", "/dev/ttyS2", 19200, Parity::Even, 7, 1},
        {" com12 : 4800 , o , 5 , 1 ", "/dev/ttyS11", 4800, Parity::Odd, 5, 1},
        {"/dev/ttyUSB0: 9600, N, 8, 2", "/dev/ttyUSB0", 9600, Parity::None, 8, 2},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0: 9600, N, 8, 2",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0", 9600, Parity::None, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SerialSettings> settings = parseSerialSettings(c.text);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->device, c.device);
        EXPECT_EQ(settings->baudRate, c.baudRate);
        EXPECT_EQ(settings->parity, c.parity);
        EXPECT_EQ(settings->dataBits, c.dataBits);
        EXPECT_EQ(settings->stopBits, c.stopBits);
    }
}

TEST(SerialSettings, RefusesWhatItCannotRead)
{
    using namespace std::string_literals;
    // The s literal keeps the embedded NUL, so the string holds its full length.
    const std::string withNul = "/dev/tty\0S0: 9600, N, 8, 2"s;
    // Refused: a name alone; COM with no number or with zero, negative, letters or an overflowing
    // number; a name that is neither COM nor a /dev path; a speed of zero, a word or a negative;
    // an unknown parity; 9 or 4 data bits; 3 or 1.5 stop bits; and one field too few or too many.
    const std::string cases[] = {
        "",
        "COM3",
        "COM: 9600, N, 8, 2",
        "COM0: 9600, N, 8, 2",
        "COM-1: 9600, N, 8, 2",
        "COMabc: 9600, N, 8, 2",
        "COM99999999999999999999: 9600, N, 8, 2",
        "ttyUSB0: 9600, N, 8, 2",
        "3: 9600, N, 8, 2",
        "COM3: 0, N, 8, 2",
        "COM3: fast, N, 8, 2",
        "COM3: -9600, N, 8, 2",
        "COM3: 9600, X, 8, 2",
        "COM3: 9600, N, 9, 2",
        "COM3: 9600, N, 4, 2",
        "COM3: 9600, N, 8, 3",
        "COM3: 9600, N, 8, 1.5",
        "COM3: 9600, N, 8",
        "COM3: 9600, N, 8, 2, 1",
        withNul,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseSerialSettings(text).has_value());
    }
}

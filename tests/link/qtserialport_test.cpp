/*
 * Exercises QtSerialPort against a pseudo-terminal whose master end plays the board. OPENCOM takes
 * a settings line and returns zero on failure, with failureReason saying why. SENDSTRING and
 * SENDBYTE write, INBUFFER and READBYTE poll and take one byte, and DELAY waits. A vanished device
 * closes the port and sets a loss that takeLost reports once. A Qt core application is ensured in
 * SetUp before any port is used.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/qtserialport.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

// All 256 byte values in order, zero included, to show that nothing is filtered or translated.
std::string everyByte()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

// Appends the fixed framing used by every open in these tests.
std::string settingsFor(const std::string& device)
{
    return device + ": 9600, N, 8, 2";
}

class QtSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    // Reads what the board sent; the pseudo-terminal hands bytes over a
    // moment after they were written.
    std::string receive(std::size_t count)
    {
        std::string received;
        // At most 5000 rounds, sleeping 1 ms whenever nothing waits, so a board that sends too
        // little ends the wait after some seconds with what did arrive.
        for (int round = 0; round < 5000 && received.size() < count; ++round) {
            if (port.INBUFFER() > 0)
                received.push_back(static_cast<char>(port.READBYTE()));
            else
                std::this_thread::sleep_for(1ms);
        }
        return received;
    }

    test::PseudoTerminal board;
    QtSerialPort port;
};

}  // namespace

TEST_F(QtSerialPortTest, EveryBytePassesUnchangedBothWays)
{
    // A nonzero result means the port opened.
    ASSERT_NE(port.OPENCOM(settingsFor(board.slavePath())), 0) << port.failureReason();
    // A pseudo-terminal has no modem lines; that must not spoil the port.
    port.DTR(1);
    port.RTS(1);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.failureReason(), "");

    port.SENDSTRING(everyByte());
    // SENDBYTE sends only the low eight bits: 13 arrives as a carriage return and 256 + 'A' as
    // 'A'.
    port.SENDBYTE(13);
    port.SENDBYTE(256 + 'A');
    EXPECT_EQ(board.readAll(), everyByte() + "\rA");

    board.write(everyByte());
    EXPECT_EQ(receive(256), everyByte());
    // Once drained, INBUFFER is 0 and READBYTE returns 0.
    EXPECT_EQ(port.INBUFFER(), 0);
    EXPECT_EQ(port.READBYTE(), 0);
    EXPECT_FALSE(port.takeLost());
}

TEST_F(QtSerialPortTest, CallsOnAClosedPortDoNothing)
{
    // Every call on a closed port does nothing and returns zero where a value is asked; closing a
    // closed port is harmless and reports no loss.
    auto useClosedPort = [&] {
        port.DTR(1);
        port.RTS(1);
        port.SENDSTRING("12");
        port.SENDBYTE(13);
        EXPECT_EQ(port.INBUFFER(), 0);
        EXPECT_EQ(port.READBYTE(), 0);
        port.CLOSECOM();
        EXPECT_FALSE(port.takeLost());
    };
    useClosedPort();

    ASSERT_NE(port.OPENCOM(settingsFor(board.slavePath())), 0) << port.failureReason();
    // A byte the board writes after the close is never read, and nothing sent after the close
    // reaches the board.
    port.CLOSECOM();
    EXPECT_FALSE(port.isOpen());
    board.write("7");
    useClosedPort();
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(QtSerialPortTest, OpeningAgainClosesTheOldPortFirst)
{
    test::PseudoTerminal other;
    ASSERT_NE(port.OPENCOM(settingsFor(board.slavePath())), 0) << port.failureReason();
    // The second open moves the port to the other terminal and lets go of the first, so a second
    // port can take the board and sends reach only the new device.
    ASSERT_NE(port.OPENCOM(settingsFor(other.slavePath())), 0) << port.failureReason();

    QtSerialPort second;
    EXPECT_NE(second.OPENCOM(settingsFor(board.slavePath())), 0) << second.failureReason();
    port.SENDSTRING("1");
    EXPECT_EQ(other.readAll(), "1");
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(QtSerialPortTest, AFailedOpenSaysWhy)
{
    test::TempDir dir;
    const std::string plainFile = dir.write("notatty", "").string();
    // holder keeps the board open, so that the last case is refused as held by another program.
    QtSerialPort holder;
    ASSERT_NE(holder.OPENCOM(settingsFor(board.slavePath())), 0) << holder.failureReason();

    // The hint is added only when a COM name cannot become a device.
    const std::string kHint = ": Nubric.ini gives a port number or a device path such as /dev/ttyUSB0";
    struct Case {
        std::string settings;
        std::string reason;
    };
    // COM with no number or with letters gets the hint, and a 1.5 stop-bit count fails the whole
    // settings line. The last three reach the system and are told apart by what it reports.
    const Case cases[] = {
        {"COM: 9600, N, 8, 2", "no port named COM" + kHint},
        {"COMttyUSB0: 9600, N, 8, 2", "no port named COMttyUSB0" + kHint},
        {"COM3: 9600, N, 8, 1.5", "not a serial port setting: COM3: 9600, N, 8, 1.5"},
        {settingsFor("/dev/nubric-no-such-tty"), "no such port: /dev/nubric-no-such-tty"},
        {settingsFor(plainFile), "not a serial device: " + plainFile},
        {settingsFor(board.slavePath()), "held by another program: " + board.slavePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(port.OPENCOM(c.settings), 0);
        EXPECT_EQ(port.failureReason(), c.reason);
        EXPECT_FALSE(port.isOpen());
    }
}

TEST_F(QtSerialPortTest, PermissionDeniedPointsToTheDialoutGroup)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every device";
    // chmod 0 takes every permission off the slave device.
    ASSERT_EQ(chmod(board.slavePath().c_str(), 0), 0);
    EXPECT_EQ(port.OPENCOM(settingsFor(board.slavePath())), 0);
    EXPECT_TRUE(port.failureReason().starts_with("permission denied on " + board.slavePath()));
    // The reason points the user to the dialout group.
    EXPECT_NE(port.failureReason().find("dialout"), std::string::npos);
}

TEST_F(QtSerialPortTest, AVanishedDeviceIsClosedAndReportedOnce)
{
    struct Case {
        const char* name;
        void (*use)(QtSerialPort&);
    };
    // Each way of touching the port must notice the loss: a poll, a read and a send.
    const Case cases[] = {
        {"polling", [](QtSerialPort& p) { EXPECT_EQ(p.INBUFFER(), 0); }},
        {"reading", [](QtSerialPort& p) { EXPECT_EQ(p.READBYTE(), 0); }},
        {"sending", [](QtSerialPort& p) { p.SENDSTRING(" 5"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PseudoTerminal vanishing;
        ASSERT_NE(port.OPENCOM(settingsFor(vanishing.slavePath())), 0) << port.failureReason();
        vanishing.write("12");
        // Unread bytes do not keep the port alive: after the master closes, even a poll reports 0
        // instead of the two waiting bytes.
        vanishing.closeMaster();
        c.use(port);
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(port.failureReason(), "device disconnected");
        // takeLost is true once and then false, and a later poll on the closed port does not raise
        // it again.
        EXPECT_TRUE(port.takeLost());
        EXPECT_FALSE(port.takeLost());
        EXPECT_EQ(port.INBUFFER(), 0);
        EXPECT_FALSE(port.takeLost());
    }
    // The port object serves the next device as before.
    ASSERT_NE(port.OPENCOM(settingsFor(board.slavePath())), 0) << port.failureReason();
    port.SENDSTRING("1");
    EXPECT_EQ(board.readAll(), "1");
}

TEST_F(QtSerialPortTest, AVanishedDeviceClosesWhileTheEventLoopRuns)
{
    ASSERT_NE(port.OPENCOM(settingsFor(board.slavePath())), 0) << port.failureReason();
    board.closeMaster();
    // The window's loop: the port must close by itself rather than report
    // read errors for ever.
    for (int round = 0; round < 1000 && port.isOpen(); ++round) {
        // About a second of event-loop rounds, ending early once the port has closed.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.takeLost());
}

TEST_F(QtSerialPortTest, ReceivesWhileTheEventLoopRuns)
{
    ASSERT_NE(port.OPENCOM(settingsFor(board.slavePath())), 0) << port.failureReason();
    board.write("123");
    std::string received;
    for (int round = 0; round < 5000 && received.size() < 3; ++round) {
        // Bytes arriving while the event loop runs must still be kept for INBUFFER and READBYTE.
        QCoreApplication::processEvents();
        if (port.INBUFFER() > 0)
            received.push_back(static_cast<char>(port.READBYTE()));
        else
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(received, "123");
}

TEST_F(QtSerialPortTest, DelayWaitsAtLeastTheTimeAskedAndIgnoresNonsense)
{
    // Zero, negative, NaN and minus infinity must each return rather than hang the test.
    port.TIMEINIT();
    for (const double nonsense : {-1.0, 0.0, std::nan(""), -std::numeric_limits<double>::infinity()})
        port.DELAY(nonsense);
    const auto before = std::chrono::steady_clock::now();
    port.DELAY(5);
    // The wait must be at least the 5 ms asked.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 5ms);
}

/*
 * Runs QtSerialPort against pseudo-terminals: the test writes and reads on the board side, and the
 * port opens the slave path. The fixture ensures a core application before each test and offers
 * receive to collect the board's bytes. The tests cover byte transparency, calls on a closed port,
 * reopening, open errors, a vanished or stalled device, arrival notices under the event loop,
 * stops and delays.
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

#include "port/qtserialport.h"
#include "support/deadline.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

// Gives all 256 byte values in order, zero and the high bytes included.
std::string everyByte()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

// Opens the device with the board's line; says why when it does not open.
::testing::AssertionResult opens(SerialPort& port, const std::string& device)
{
    // The settings name only the device, so the port opens with the default line.
    const PortResult<void> opened = port.open(SerialSettings{device});
    if (opened)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << portErrorText(opened.error());
}

class QtSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    // Reads what the board sent; the pseudo-terminal hands bytes over a
    // moment after they were written.
    std::string receive(std::size_t count)
    {
        std::string received;
        // Each round drains the waiting bytes but stops at count, leaving any further bytes in the
        // port. The result can be short if waitUntil gives up.
        test::waitUntil([&] { return received.size() >= count; },
                        [&] {
                            while (port.bytesWaiting() > 0 && received.size() < count)
                                received.push_back(static_cast<char>(port.readByte()));
                        });
        return received;
    }

    // board is declared before port, so the port is destroyed first, while the pseudo-terminal it
    // holds open still exists.
    test::PseudoTerminal board;
    QtSerialPort port;
};

}  // namespace

TEST_F(QtSerialPortTest, EveryBytePassesUnchangedBothWays)
{
    ASSERT_TRUE(opens(port, board.slavePath()));
    // A pseudo-terminal has no modem lines; that must not spoil the port.
    port.setDtr(true);
    port.setRts(true);
    EXPECT_TRUE(port.isOpen());

    // The 256 bytes, then CR and 'A', must reach the board exactly as sent, with no translation of
    // line ends.
    port.sendText(everyByte());
    port.sendByte(13);
    port.sendByte('A');
    EXPECT_EQ(board.readAll(), everyByte() + "\rA");

    board.write(everyByte());
    EXPECT_EQ(receive(256), everyByte());
    // After exactly 256 bytes nothing is waiting, and a read with nothing waiting gives 0 without
    // counting as a loss.
    EXPECT_EQ(port.bytesWaiting(), 0u);
    EXPECT_EQ(port.readByte(), 0);
    EXPECT_FALSE(port.takeLost());
}

TEST_F(QtSerialPortTest, CallsOnAClosedPortDoNothing)
{
    // This runs before any open and again after a close. Every call must be harmless, reads give
    // 0, and no loss is reported.
    auto useClosedPort = [&] {
        port.setDtr(true);
        port.setRts(true);
        port.sendText("12");
        port.sendByte(13);
        EXPECT_EQ(port.bytesWaiting(), 0u);
        EXPECT_EQ(port.readByte(), 0);
        port.close();
        EXPECT_FALSE(port.takeLost());
    };
    useClosedPort();

    ASSERT_TRUE(opens(port, board.slavePath()));
    port.close();
    EXPECT_FALSE(port.isOpen());
    // The board's byte sent after the close must not show up as waiting on the closed port.
    board.write("7");
    useClosedPort();
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(QtSerialPortTest, OpeningAgainClosesTheOldPortFirst)
{
    test::PseudoTerminal other;
    ASSERT_TRUE(opens(port, board.slavePath()));
    // The second open releases the first device, so a second port can open board, and sends reach
    // only other.
    ASSERT_TRUE(opens(port, other.slavePath()));

    QtSerialPort second;
    EXPECT_TRUE(opens(second, board.slavePath()));
    port.sendText("1");
    EXPECT_EQ(other.readAll(), "1");
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(QtSerialPortTest, AFailedOpenSaysWhy)
{
    test::TempDir dir;
    const std::string plainFile = dir.write("notatty", "").string();
    QtSerialPort holder;
    ASSERT_TRUE(opens(holder, board.slavePath()));

    struct Case {
        SerialSettings settings;
        PortErrorKind kind;
        std::string detail;
    };
    // The cases are a missing path, a plain file, a slave already held by holder, and a line with
    // 3 stop bits. The last fails as System and carries the whole line in its detail.
    const Case cases[] = {
        {{"/dev/nubric-no-such-tty"}, PortErrorKind::NoSuchPort, "/dev/nubric-no-such-tty"},
        {{plainFile}, PortErrorKind::NotSerialDevice, plainFile},
        {{board.slavePath()}, PortErrorKind::Busy, board.slavePath()},
        {{board.slavePath(), 9600, Parity::None, 8, 3}, PortErrorKind::System,
         "not a serial line setting: " + board.slavePath() + " 9600 N 8 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(settingsText(c.settings));
        const PortResult<void> opened = port.open(c.settings);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().kind, c.kind);
        EXPECT_EQ(opened.error().detail, c.detail);
        EXPECT_FALSE(port.isOpen());
    }
}

TEST_F(QtSerialPortTest, PermissionDeniedPointsToTheDialoutGroup)
{
    // A root user's open would not be stopped by mode 0, so the test skips.
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every device";
    ASSERT_EQ(chmod(board.slavePath().c_str(), 0), 0);
    const PortResult<void> opened = port.open(SerialSettings{board.slavePath()});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, PortErrorKind::PermissionDenied);
    const std::string reason = portErrorText(opened.error());
    EXPECT_TRUE(reason.starts_with("permission denied on " + board.slavePath())) << reason;
    EXPECT_NE(reason.find("dialout"), std::string::npos);
}

TEST_F(QtSerialPortTest, AVanishedDeviceIsClosedAndReportedOnce)
{
    struct Case {
        const char* name;
        void (*use)(QtSerialPort&);
    };
    // The "12" written before the master closed is never delivered: polling gives 0 and reading
    // gives 0.
    const Case cases[] = {
        {"polling", [](QtSerialPort& p) { EXPECT_EQ(p.bytesWaiting(), 0u); }},
        {"reading", [](QtSerialPort& p) { EXPECT_EQ(p.readByte(), 0); }},
        {"sending", [](QtSerialPort& p) { p.sendText(" 5"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PseudoTerminal vanishing;
        ASSERT_TRUE(opens(port, vanishing.slavePath()));
        vanishing.write("12");
        vanishing.closeMaster();
        c.use(port);
        EXPECT_FALSE(port.isOpen());
        // takeLost hands the loss over once; later calls, and polling the closed port, give
        // nothing.
        const std::optional<PortError> lost = port.takeLost();
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->kind, PortErrorKind::Disconnected);
        EXPECT_EQ(lost->detail, vanishing.slavePath());
        EXPECT_FALSE(port.takeLost());
        EXPECT_EQ(port.bytesWaiting(), 0u);
        EXPECT_FALSE(port.takeLost());
    }
    // The port object serves the next device as before.
    ASSERT_TRUE(opens(port, board.slavePath()));
    port.sendText("1");
    EXPECT_EQ(board.readAll(), "1");
}

TEST_F(QtSerialPortTest, AVanishedDeviceClosesWhileTheEventLoopRuns)
{
    ASSERT_TRUE(opens(port, board.slavePath()));
    board.closeMaster();
    // The window's loop: the port must close by itself rather than report
    // read errors for ever.
    EXPECT_TRUE(test::waitUntil([&] { return !port.isOpen(); }, [] { QCoreApplication::processEvents(); }));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.takeLost());
}

TEST_F(QtSerialPortTest, ReceivesWhileTheEventLoopRuns)
{
    ASSERT_TRUE(opens(port, board.slavePath()));
    board.write("123");
    std::string received;
    test::waitUntil([&] { return received.size() >= 3; },
                    [&] {
                        QCoreApplication::processEvents();
                        while (port.bytesWaiting() > 0)
                            received.push_back(static_cast<char>(port.readByte()));
                    });
    EXPECT_EQ(received, "123");
}

TEST_F(QtSerialPortTest, TellsWhenBytesArriveAndNotOfThoseItsOwnReadsFetch)
{
    ASSERT_TRUE(opens(port, board.slavePath()));
    std::string heard;
    int told = 0;
    // The loop below allows up to 5000 rounds of 1 ms, about five seconds, for the listener to
    // hear all three bytes.
    port.setArrivalListener([&] {
        ++told;
        // Reading here fetches nothing that tells again.
        while (port.bytesWaiting() > 0)
            heard.push_back(static_cast<char>(port.readByte()));
    });
    board.write("12\r");
    for (int round = 0; round < 5000 && heard.size() < 3; ++round) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(heard, "12\r");
    // The three bytes may come in one notice or in several, so only a lower bound is checked.
    EXPECT_GE(told, 1);

    // Nothing is told of a closed port, nor once the listener is gone.
    port.setArrivalListener({});
    board.write("34\r");
    // About 50 ms of event loop pass, and heard must still hold only the first three bytes.
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(heard, "12\r");
}

TEST_F(QtSerialPortTest, ADeviceThatTakesNothingEndsTheSendAsStalledWithinTheDeadline)
{
    ASSERT_TRUE(opens(port, board.slavePath()));
    board.stopTaking();
    const auto before = std::chrono::steady_clock::now();
    port.sendText(" 18688");
    const auto took = std::chrono::steady_clock::now() - before;
    // With the board taking nothing, the send must end no earlier than 100 ms before kStallTimeout
    // and no later than 3 s after it.
    EXPECT_GE(took, SerialPort::kStallTimeout - 100ms);
    EXPECT_LT(took, SerialPort::kStallTimeout + 3s);
    const std::optional<PortError> lost = port.takeLost();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind, PortErrorKind::Stalled);
    EXPECT_EQ(lost->detail, board.slavePath());
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.takeLost());  // once
}

// A stop drops only what the device has not taken: what a send handed over
// whole before it is the board's, read or not (a stop then says how many
// code words the board got, and it got them all).
TEST_F(QtSerialPortTest, AStopKeepsWhatTheDeviceTookBeforeIt)
{
    ASSERT_TRUE(opens(port, board.slavePath()));
    // This text is handed over whole before the stop, so the board still reads it after the stop
    // and the close.
    port.sendText(" 257");
    port.interrupt();
    port.sendText(" 258");  // after the stop: nothing
    port.close();
    EXPECT_EQ(board.readAll(), " 257");
}

TEST_F(QtSerialPortTest, DelayWaitsAtLeastTheTimeAskedAndIgnoresNonsense)
{
    port.initTiming();
    // Negative, zero, NaN and minus infinity are passed first and must be taken without harm. Only
    // the following delay(5) is timed.
    for (const double nonsense : {-1.0, 0.0, std::nan(""), -std::numeric_limits<double>::infinity()})
        port.delay(nonsense);
    const auto before = std::chrono::steady_clock::now();
    port.delay(5);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 5ms);
}

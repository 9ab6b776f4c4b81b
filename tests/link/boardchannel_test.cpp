// The board's port on a thread of its own: nobody who drives it waits on the
// device, and a stop never waits out a stalled one.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "doubles/fakeboard.h"
#include "doubles/manualclock.h"
#include "link/boardchannel.h"
#include "link/connection.h"
#include "support/eventloop.h"
#include "support/pseudoterminal.h"

using namespace nubric;
using namespace std::chrono_literals;
using test::runUntil;
using test::timed;

namespace {

// A stop ends whatever a port does within this, stalled device or not.
constexpr auto kStopPromise = 500ms;

// Only the device is set; the others keep their defaults, which the expected actions show as "9600
// N 8 2".
SerialSettings lineTo(const std::string& device)
{
    SerialSettings line;
    line.device = device;
    return line;
}

// What a channel said, in order.
class Heard {
public:
    // Records each signal as text in the order it arrived. Received byte chunks are appended to
    // `received`, and the clock reading sent with each chunk goes to `times`.
    explicit Heard(BoardChannel& channel)
    {
        QObject::connect(&channel, &BoardChannel::opened, [this] { said.push_back("opened"); });
        QObject::connect(&channel, &BoardChannel::openFailed,
                         [this](const PortError& error) { said.push_back("failed " + portErrorText(error)); });
        QObject::connect(&channel, &BoardChannel::lost,
                         [this](const PortError& error) { said.push_back("lost " + portErrorText(error)); });
        QObject::connect(&channel, &BoardChannel::closed, [this] { said.push_back("closed"); });
        QObject::connect(&channel, &BoardChannel::received, [this](const std::string& bytes, double seconds) {
            received += bytes;
            times.push_back(seconds);
        });
    }

    // Exact match against one recorded entry, in any position.
    bool has(const std::string& what) const { return std::find(said.begin(), said.end(), what) != said.end(); }

    std::vector<std::string> said;
    std::string received;
    std::vector<double> times;
};

class BoardChannelTest : public ::testing::Test {
protected:
    // The channel's signals reach Heard's handlers while runUntil spins the event loop, which
    // needs the core application.
    void SetUp() override { test::ensureCoreApplication(); }

    FakeBoard board;
    ManualClock clock;
};

}  // namespace

TEST_F(BoardChannelTest, OpensAfterThePauseReadsAsBytesComeAndWritesInOrderAllOnItsOwnThread)
{
    BoardChannel channel(board.maker(), clock);
    Heard heard(channel);
    // Dropped: the bytes the board finally receives start with "1", with no trace of "lost".
    channel.write("lost");  // nothing while closed
    const auto asked = std::chrono::steady_clock::now();
    channel.open(lineTo("/dev/ttyUSB0"));
    channel.write("1");  // waits for the open
    EXPECT_EQ(channel.state(), BoardChannel::State::Opening);
    ASSERT_TRUE(runUntil([&] { return heard.has("opened"); }));
    // Opened is reported no sooner than kOpenDelayMilliseconds after open was asked for.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(int(kOpenDelayMilliseconds)));
    EXPECT_EQ(channel.state(), BoardChannel::State::Open);

    // Received bytes are stamped with the injected clock, so setting 7.5 before the board prints
    // makes the first time exactly 7.5.
    clock.set(7.5);
    board.print("12\r");
    ASSERT_TRUE(runUntil([&] { return heard.received == "12\r"; })) << heard.received;
    EXPECT_EQ(heard.times.front(), 7.5);
    channel.write(" 5\r");
    channel.write(" 6\r");
    ASSERT_TRUE(runUntil([&] { return board.sent() == "1 5\r 6\r"; })) << board.sent();
    // The port is opened with the settings, DTR and then RTS are raised, and each write becomes
    // its own sendText in the order written, the one queued while opening included.
    EXPECT_EQ(board.actions(), (std::vector<std::string>{"open /dev/ttyUSB0 9600 N 8 2", "setDtr 1", "setRts 1",
                                                         "sendText 1", "sendText  5\r", "sendText  6\r"}));

    channel.close();
    ASSERT_TRUE(runUntil([&] { return heard.has("closed"); }));
    EXPECT_FALSE(board.isOpen());
    // The window's thread, here the test's, never touched the port.
    EXPECT_EQ(board.callsOn(std::this_thread::get_id()), 0u);
}

// Bytes printed to the first port before close never show up after the second open. The close
// between the two opens produces no "closed" entry: only the two opens are heard.
TEST_F(BoardChannelTest, WhatAnOldOpeningSaysGoesUnheard)
{
    BoardChannel channel(board.maker(), clock);
    Heard heard(channel);
    channel.open(lineTo("/dev/ttyUSB0"));
    ASSERT_TRUE(runUntil([&] { return heard.has("opened"); }));
    board.print("1\r");
    channel.close();
    channel.open(lineTo("/dev/ttyUSB1"));
    ASSERT_TRUE(runUntil([&] { return heard.said.size() >= 2; }));
    EXPECT_EQ(heard.said, (std::vector<std::string>{"opened", "opened"}));
    EXPECT_EQ(heard.received, "");
    EXPECT_EQ(board.opens(), (std::vector<std::string>{"open /dev/ttyUSB0 9600 N 8 2", "open /dev/ttyUSB1 9600 N 8 2"}));
}

TEST_F(BoardChannelTest, AFailedOpenAndALostDeviceAreSaid)
{
    BoardChannel channel(board.maker(), clock);
    Heard heard(channel);
    // Busy turns into the text "held by another program: /dev/ttyUSB0" through portErrorText, and
    // the channel falls back to Closed.
    board.failOpens(PortError{PortErrorKind::Busy, "/dev/ttyUSB0"});
    channel.open(lineTo("/dev/ttyUSB0"));
    ASSERT_TRUE(runUntil([&] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.said.back(), "failed held by another program: /dev/ttyUSB0");
    EXPECT_EQ(channel.state(), BoardChannel::State::Closed);

    // nullopt stops the failures so the next open succeeds.
    board.failOpens(std::nullopt);
    channel.open(lineTo("/dev/ttyUSB0"));
    ASSERT_TRUE(runUntil([&] { return heard.has("opened"); }));
    // A device that disappears while open is reported as lost with "device disconnected", and the
    // state returns to Closed.
    board.vanish();
    ASSERT_TRUE(runUntil([&] { return heard.said.back().starts_with("lost "); }));
    EXPECT_EQ(heard.said.back(), "lost device disconnected");
    EXPECT_EQ(channel.state(), BoardChannel::State::Closed);
}

namespace {

// A port whose write tells of arrivals in its middle, as a wait for the
// device to take bytes may, and notes whether anyone read it meanwhile.
class ArrivalsWhileWriting final : public SerialPort {
public:
    // Shared with the test, so the flag can still be read after the channel has destroyed this
    // port.
    explicit ArrivalsWhileWriting(std::shared_ptr<bool> readInsideAWrite) : m_readInsideAWrite(std::move(readInsideAWrite)) {}

    void initTiming() override {}
    PortResult<void> open(const SerialSettings&) override { return {}; }
    void close() override {}
    void setDtr(bool) override {}
    void setRts(bool) override {}
    // Mid-write it makes three bytes waiting and calls the arrival listener while m_writing is
    // true; any bytesWaiting or readByte during that call sets the shared flag.
    bool sendText(std::string_view) override
    {
        m_writing = true;
        m_waiting = 3;
        if (m_arrival)
            m_arrival();
        m_writing = false;
        return true;
    }
    void sendByte(std::uint8_t) override {}
    std::size_t bytesWaiting() override
    {
        *m_readInsideAWrite = *m_readInsideAWrite || m_writing;
        return m_waiting;
    }
    // One '7' per waiting byte, so the three arrivals read as "777"; once none are left it returns
    // 0 and the count stays at zero.
    std::uint8_t readByte() override
    {
        *m_readInsideAWrite = *m_readInsideAWrite || m_writing;
        if (m_waiting == 0)
            return 0;
        --m_waiting;
        return '7';
    }
    void delay(double) override {}
    std::optional<PortError> takeLost() override { return std::nullopt; }
    void setArrivalListener(ArrivalListener listener) override { m_arrival = std::move(listener); }
    void interrupt() override {}

private:
    std::shared_ptr<bool> m_readInsideAWrite;
    ArrivalListener m_arrival;
    std::size_t m_waiting = 0;
    bool m_writing = false;
};

}  // namespace

// The listener fires inside sendText; the channel must postpone the read until the write returns
// and then still deliver all three bytes.
TEST_F(BoardChannelTest, ReadingNeverHappensInsideAWrite)
{
    const auto readInsideAWrite = std::make_shared<bool>(false);
    BoardChannel channel([readInsideAWrite](const std::string&) { return std::make_unique<ArrivalsWhileWriting>(readInsideAWrite); },
                         clock);
    Heard heard(channel);
    channel.open(lineTo("/dev/ttyUSB0"));
    ASSERT_TRUE(runUntil([&] { return heard.has("opened"); }));
    channel.write(" 5\r");
    // What came during the write is read after it.
    ASSERT_TRUE(runUntil([&] { return heard.received == "777"; })) << heard.received;
    EXPECT_FALSE(*readInsideAWrite);
}

TEST_F(BoardChannelTest, AStalledWriteIsCutShortByACloseAndByTheChannelGoing)
{
    // Runs once ending the stalled write with close and once by destroying the channel; each must
    // finish within kStopPromise.
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "close" : "the channel goes");
        FakeBoard stalled;
        auto channel = std::make_unique<BoardChannel>(stalled.maker(), clock);
        Heard heard(*channel);
        channel->open(lineTo("/dev/ttyUSB0"));
        ASSERT_TRUE(runUntil([&] { return heard.has("opened"); }));
        // From here writes block inside the fake board; blocked() turns true once the channel's
        // thread is stuck in one.
        stalled.stall();
        channel->write(" 5\r");
        ASSERT_TRUE(runUntil([&] { return stalled.blocked(); }));
        if (closeFirst) {
            const auto asked = std::chrono::steady_clock::now();
            channel->close();
            ASSERT_TRUE(runUntil([&] { return heard.has("closed"); }));
            EXPECT_LT(std::chrono::steady_clock::now() - asked, kStopPromise);
        } else {
            EXPECT_LT(timed([&] { channel.reset(); }), kStopPromise);
        }
        EXPECT_FALSE(stalled.isOpen());
        // An empty result shows the stalled write was cut off, not finished late.
        EXPECT_EQ(stalled.sent(), "");
    }
}

TEST_F(BoardChannelTest, OnARealDeviceThatTakesNothingTheChannelGoesAtOnce)
{
    test::PseudoTerminal device;
    // A pseudo terminal that stops taking bytes, driven through the system port and steady clock,
    // so the write waits on a real device.
    device.stopTaking();
    auto channel = std::make_unique<BoardChannel>(makeSystemPort, steadyClock());
    Heard heard(*channel);
    channel->open(lineTo(device.slavePath()));
    ASSERT_TRUE(runUntil([&] { return heard.has("opened"); })) << (heard.said.empty() ? "" : heard.said.back());
    channel->write(" 5\r");
    test::runFor(100ms);  // the write is under way, waiting for the device
    EXPECT_LT(timed([&] { channel.reset(); }), kStopPromise);
}

TEST_F(BoardChannelTest, ADeviceThatHangsUpAtOnceDoesNotOpen)
{
    // The device hangs up during open: the only thing heard is the failure text, with no "opened"
    // before it, and the state ends Closed.
    board.hangUpAtOpen();
    BoardChannel channel(board.maker(), clock);
    Heard heard(channel);
    channel.open(lineTo("/dev/ttyUSB0"));
    ASSERT_TRUE(runUntil([&] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.said, std::vector<std::string>{"failed device disconnected"});
    EXPECT_EQ(channel.state(), BoardChannel::State::Closed);
}

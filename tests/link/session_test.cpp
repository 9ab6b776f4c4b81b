// The terminal and the download against a real device: a pseudo-terminal
// whose master end plays the board.
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "boxreading.h"
#include "doubles/manualclock.h"
#include "doubles/stringtextbox.h"
#include "common/clock.h"
#include "link/download.h"
#include "port/qtserialport.h"
#include "port/systemportfacts.h"
#include "link/terminal.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using nubric::test::editorWith;

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureCoreApplication();
        port.initTiming();
    }

    // Ticks as the timer would until the box shows the text; false if it never does.
    bool tickUntil(std::string_view text)
    {
        for (int round = 0; round < 2000 && box.text() != text; ++round) {
            terminal.tick();
            std::this_thread::sleep_for(1ms);
        }
        return box.text() == text;
    }

    test::PseudoTerminal board;
    test::TempDir dir;
    std::filesystem::path settings = dir.write("Nubric.ini", board.slavePath() + "\r\n");
    QtSerialPort port;
    StringTextBox box;
    Terminal terminal{port, box, settings, systemPortFacts(), steadyClock()};
    Download download{port, terminal, box, settings, systemPortFacts()};
};

const std::string kLabelIndent(14, ' ');
constexpr std::size_t kCodeWords = 255;

// The real port, with a pause after the first text it sends, in which the test
// plays the board; then the sender goes on as before.
class PauseAfterFirstSend final : public SerialPort {
public:
    PauseAfterFirstSend(SerialPort& port, std::function<void()> pause)
        : m_port(port), m_pause(std::move(pause))
    {
    }

    void initTiming() override { m_port.initTiming(); }
    PortResult<void> open(const SerialSettings& settings) override { return m_port.open(settings); }
    void close() override { m_port.close(); }
    void setDtr(bool on) override { m_port.setDtr(on); }
    void setRts(bool on) override { m_port.setRts(on); }
    void sendText(std::string_view text) override
    {
        m_port.sendText(text);
        if (const std::function<void()> pause = std::exchange(m_pause, nullptr))
            pause();
    }
    void sendByte(std::uint8_t byte) override { m_port.sendByte(byte); }
    std::size_t bytesWaiting() override { return m_port.bytesWaiting(); }
    std::uint8_t readByte() override { return m_port.readByte(); }
    void delay(double milliseconds) override { m_port.delay(milliseconds); }
    std::optional<PortError> takeLost() override { return m_port.takeLost(); }
    void setArrivalListener(ArrivalListener listener) override { m_port.setArrivalListener(std::move(listener)); }

private:
    SerialPort& m_port;
    std::function<void()> m_pause;
};

}  // namespace

TEST_F(SessionTest, DownloadSendsTheStreamByteForByte)
{
    download.run(Destination::Run, editorWith({"0x0101  A = 1", kLabelIndent + "L1:", "0x4900  End "}));
    EXPECT_EQ(board.readAll(), "p 2 257 18688");
    EXPECT_EQ(box.text(), "    p 2 257 18688");
    EXPECT_EQ(box.reason(), "");
    EXPECT_FALSE(port.isOpen());

    download.run(Destination::Eeprom, editorWith({"0x3100  A = A Shl 1 ", "0x2800  x", "0x0101", "0x0102", "0x4900"}));
    EXPECT_EQ(board.readAll(), "e 5 12544 10240 257 258 18688");
    EXPECT_EQ(box.text(), "    e 5 12544 10240 257 258 18688");
}

TEST_F(SessionTest, ABoardThatVanishesMidDownloadStopsIt)
{
    // The board reads the announced count, then vanishes before the first code word.
    std::string announced;
    PauseAfterFirstSend vanishing(port, [&] {
        announced = board.read(5, 10s);
        board.closeMaster();
    });
    Download stopped(vanishing, terminal, box, settings, systemPortFacts());
    stopped.run(Destination::Run, editorWith(std::vector<std::string>(kCodeWords, "0x4900  End ")));
    EXPECT_EQ(announced, "p 255");
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("device disconnected")) << box.reason();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(terminal.active());
}

TEST_F(SessionTest, TerminalShowsTheBoardAndAnswersTypedNumbers)
{
    terminal.start();
    ASSERT_TRUE(port.isOpen()) << box.reason();
    board.write("123\r");
    EXPECT_TRUE(tickUntil("123  "));
    EXPECT_EQ(terminal.column(), 5);
    EXPECT_TRUE(tickUntil(""));  // cleared when the board has been quiet

    box.append("5\r\n");
    terminal.tick();
    EXPECT_EQ(board.readAll(), " 5\r");
    EXPECT_EQ(terminal.sentLen(), 3u);
    box.append("0x1F\r\n");
    terminal.tick();
    EXPECT_EQ(board.readAll(), " 31\r");
}

TEST_F(SessionTest, DownloadTakesThePortAndTheNextStartReopensIt)
{
    terminal.start();
    ASSERT_TRUE(port.isOpen()) << box.reason();
    download.run(Destination::Run, editorWith({"0x4900  End "}));
    EXPECT_EQ(board.readAll(), "p 1 18688");
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(terminal.active());
    EXPECT_FALSE(terminal.polling());

    terminal.start();
    EXPECT_TRUE(port.isOpen());
    board.write("4\r");
    EXPECT_TRUE(tickUntil("4  "));
}

TEST_F(SessionTest, ABoardThatVanishesEndsTheTerminal)
{
    terminal.start();
    ASSERT_TRUE(port.isOpen()) << box.reason();
    board.closeMaster();
    terminal.tick();
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("device disconnected")) << box.reason();
    EXPECT_FALSE(terminal.active());
    EXPECT_FALSE(terminal.polling());
    EXPECT_FALSE(port.isOpen());

    // The next click opens the port again: here the board comes back on
    // another device. (The vanished one's name may already serve someone else.)
    test::PseudoTerminal board2;
    dir.write("Nubric.ini", board2.slavePath());
    terminal.start();
    EXPECT_TRUE(port.isOpen()) << box.reason();
    EXPECT_TRUE(terminal.active());
    EXPECT_TRUE(terminal.polling());
    board2.write("9\r");
    EXPECT_TRUE(tickUntil("9  "));
}

TEST_F(SessionTest, AFloodShowsWholeNumbersInTheBoxAndEveryOneInThePlot)
{
    // The box's clock goes a tick at a time, so that its pauses pass quickly.
    ManualClock clock;
    test::WrittenTextBox flooded;
    Terminal flooding(port, flooded, settings, systemPortFacts(), clock);
    std::vector<Point> heard;
    flooding.setNumberListener([&](const Point& point) { heard.push_back(point); });
    flooding.start();
    ASSERT_TRUE(port.isOpen()) << flooded.reason();
    const auto tick = [&] {
        clock.advance(0.01);
        flooding.tick();
    };

    // A sine from 0 to 255, 10,000 numbers a second for 2.5 s, the box
    // ticking every 10 ms meanwhile: some 90,000 bytes against its 65,536.
    std::vector<std::string> printed;
    const auto begin = std::chrono::steady_clock::now();
    for (int slice = 0; slice < 250; ++slice) {
        std::string bytes;
        for (int i = 0; i < 100; ++i) {
            const double t = static_cast<double>(printed.size()) / 10'000;
            printed.push_back(std::to_string(std::lround(127.5 + 127.5 * std::sin(2 * std::numbers::pi * t))));
            bytes += printed.back() + "\r";
        }
        board.write(bytes);
        std::this_thread::sleep_until(begin + 10ms * (slice + 1));
        tick();
    }
    // Then the box catches up and says what it skipped.
    for (int round = 0; round < 200'000 && (heard.size() < printed.size() || flooding.queued() > 0
                                            || flooding.skippedNumbers() == 0); ++round)
        tick();

    ASSERT_EQ(heard.size(), printed.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(std::to_string(std::lround(heard[i].value)), printed[i]) << i;
    EXPECT_GT(flooding.skippedNumbers(), 0u);
    EXPECT_EQ(test::accountFor(printed, test::readShown(flooded.written()), true), "");
}

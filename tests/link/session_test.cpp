// The terminal and the sends against a real device: a pseudo-terminal whose
// master end plays the board.
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "boxreading.h"
#include "doubles/manualclock.h"
#include "link/programsend.h"
#include "link/terminallink.h"
#include "port/qtserialport.h"
#include "support/editing.h"
#include "support/eventloop.h"
#include "support/pseudoterminal.h"

using namespace nubric;
using namespace std::chrono_literals;
using nubric::test::editorWith;
using test::runUntil;

namespace {

constexpr std::size_t kCodeWords = 255;
// A stop ends whatever a port does within this, stalled device or not.
constexpr auto kStopPromise = 500ms;

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    SerialSettings line() const
    {
        SerialSettings settings;
        settings.device = board.slavePath();
        return settings;
    }

    test::PseudoTerminal board;
};

// The real port, with a pause after the first text it sends, in which the test
// plays the board; then the sender goes on as before.
class PauseAfterFirstSend final : public SerialPort {
public:
    explicit PauseAfterFirstSend(std::function<void()> pause) : m_pause(std::move(pause)) {}

    void initTiming() override { m_port.initTiming(); }
    PortResult<void> open(const SerialSettings& settings) override { return m_port.open(settings); }
    void close() override { m_port.close(); }
    void setDtr(bool on) override { m_port.setDtr(on); }
    void setRts(bool on) override { m_port.setRts(on); }
    bool sendText(std::string_view text) override
    {
        const bool whole = m_port.sendText(text);
        if (const std::function<void()> pause = std::exchange(m_pause, nullptr))
            pause();
        return whole;
    }
    void sendByte(std::uint8_t byte) override { m_port.sendByte(byte); }
    std::size_t bytesWaiting() override { return m_port.bytesWaiting(); }
    std::uint8_t readByte() override { return m_port.readByte(); }
    void delay(double milliseconds) override { m_port.delay(milliseconds); }
    std::optional<PortError> takeLost() override { return m_port.takeLost(); }
    void setArrivalListener(ArrivalListener listener) override { m_port.setArrivalListener(std::move(listener)); }
    void interrupt() override { m_port.interrupt(); }

private:
    QtSerialPort m_port;
    std::function<void()> m_pause;
};

std::vector<std::string> program(std::size_t codeWords)
{
    return std::vector<std::string>(codeWords, "0x4900  End ");
}

}  // namespace

TEST_F(SessionTest, ASendGoesOutByteForByteAndABoardThatVanishesStopsIt)
{
    ProgramSend send(planDownload(Destination::Run, editorWith({"0x0101  A = 1", std::string(14, ' ') + "L1:", "0x4900  End "})),
                     line());
    send.start();
    ASSERT_TRUE(send.wait(10s));
    EXPECT_EQ(board.readAll(), "p 2 257 18688");
    EXPECT_EQ(send.progress().phase, ProgramSend::Phase::Done);

    // The board reads the announced count, then vanishes before the first code word.
    std::string announced;
    ProgramSend vanishing(planDownload(Destination::Run, editorWith(program(kCodeWords))), line(), {}, {},
                          [&](const std::string&) {
                              return std::make_unique<PauseAfterFirstSend>([&] {
                                  announced = board.read(5, 10s);
                                  board.closeMaster();
                              });
                          });
    vanishing.start();
    ASSERT_TRUE(vanishing.wait(10s));
    EXPECT_EQ(announced, "p 255");
    ASSERT_TRUE(vanishing.failure().has_value());
    EXPECT_EQ(vanishing.failure()->kind, PortErrorKind::Disconnected);
    EXPECT_EQ(vanishing.progress().sent, 0u);
}

TEST_F(SessionTest, AStopCutsAStalledCodeWordShortAndSaysHowFarItCame)
{
    board.stopTaking();
    ProgramSend send(planDownload(Destination::Eeprom, editorWith(program(kCodeWords))), line());
    send.start();
    // Stuck on the command or a code word, well short of the stall deadline.
    test::runFor(300ms);
    ASSERT_FALSE(send.finished());
    const auto stopped = std::chrono::steady_clock::now();
    send.stop();
    ASSERT_TRUE(send.wait(SerialPort::kStallTimeout));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, kStopPromise);
    EXPECT_EQ(send.progress().phase, ProgramSend::Phase::Stopped);
    EXPECT_FALSE(send.failure().has_value());
    EXPECT_LT(send.progress().sent, kCodeWords);
}

TEST_F(SessionTest, TheTerminalShowsTheBoardAndAnswersTypedNumbers)
{
    TerminalLink link(makeSystemPort, steadyClock(), std::make_unique<FedPortPresence>());
    Terminal& terminal = link.terminal();
    link.start(line());
    ASSERT_TRUE(runUntil([&] { return link.connected(); }));
    const auto showing = [&](const std::string& text) {
        return runUntil([&] {
            terminal.tick();
            return terminal.text() == text;
        });
    };
    board.write("123\r");
    EXPECT_TRUE(showing("123  "));
    EXPECT_EQ(terminal.column(), 5);
    EXPECT_TRUE(showing(""));  // cleared when the board has been quiet

    terminal.edited("5\r\n");
    terminal.tick();
    EXPECT_EQ(board.read(3, 10s), " 5\r");
    terminal.edited(terminal.text() + "0x1F\r\n");
    terminal.tick();
    EXPECT_EQ(board.read(4, 10s), " 31\r");
}

TEST_F(SessionTest, ABoardThatVanishesEndsTheTerminalWhenNotWaitedFor)
{
    TerminalLink link(makeSystemPort, steadyClock(), std::make_unique<FedPortPresence>());
    link.setReconnecting(false);
    std::vector<std::pair<PortErrorKind, bool>> losses;
    QObject::connect(&link, &TerminalLink::lost,
                     [&](const PortError& error, bool waiting) { losses.emplace_back(error.kind, waiting); });
    link.start(line());
    ASSERT_TRUE(runUntil([&] { return link.connected(); }));
    board.closeMaster();
    ASSERT_TRUE(runUntil([&] { return !losses.empty(); }));
    EXPECT_EQ(losses, (std::vector<std::pair<PortErrorKind, bool>>{{PortErrorKind::Disconnected, false}}));
    EXPECT_FALSE(link.connected());
    EXPECT_FALSE(link.terminal().active());
    EXPECT_FALSE(link.terminal().polling());

    // The next click opens the port again: here the board comes back on
    // another device. (The vanished one's name may already serve someone else.)
    test::PseudoTerminal board2;
    SerialSettings again;
    again.device = board2.slavePath();
    link.start(again);
    ASSERT_TRUE(runUntil([&] { return link.connected(); }));
    board2.write("9\r");
    EXPECT_TRUE(runUntil([&] {
        link.terminal().tick();
        return link.terminal().text() == "9  ";
    }));
}

TEST_F(SessionTest, AFloodShowsWholeNumbersInTheBoxAndEveryOneInThePlot)
{
    // The box's clock goes a tick at a time, so that its pauses pass quickly.
    ManualClock clock;
    TerminalLink link(makeSystemPort, clock, std::make_unique<FedPortPresence>());
    Terminal& flooding = link.terminal();
    std::vector<Point> heard;
    std::string written;
    QObject::connect(&flooding, &Terminal::numberRead, [&](const Point& point) { heard.push_back(point); });
    QObject::connect(&flooding, &Terminal::textAppended, [&](const std::string& text) { written += text; });
    link.start(line());
    ASSERT_TRUE(runUntil([&] { return link.connected(); }));
    const auto tick = [&] {
        QCoreApplication::processEvents();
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
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((heard.size() < printed.size() || flooding.queued() > 0 || flooding.skippedNumbers() == 0)
           && std::chrono::steady_clock::now() < deadline)
        tick();

    ASSERT_EQ(heard.size(), printed.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(std::to_string(std::lround(heard[i].value)), printed[i]) << i;
    EXPECT_EQ(test::accountFor(printed, test::readShown(written), true), "");
}

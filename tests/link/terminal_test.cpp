#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boxreading.h"
#include "common/numtext.h"
#include "common/operandbyte.h"
#include "doubles/fedportfacts.h"
#include "doubles/manualclock.h"
#include "doubles/recordingserialport.h"
#include "doubles/stringtextbox.h"
#include "common/clock.h"
#include "port/portfacts.h"
#include "port/systemportfacts.h"
#include "link/terminal.h"
#include "support/tempdir.h"

using namespace nubric;
using Calls = std::vector<std::string>;

namespace {

class TerminalTest : public ::testing::Test {
protected:
    void ticks(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            terminal.tick();
    }
    // The board sends these bytes; the terminal shows one per tick.
    void fromBoard(std::string_view bytes)
    {
        port.queueFromBoard(bytes);
        ticks(bytes.size());
    }
    // The user types at the end of the box; Enter is CR LF.
    void type(std::string_view text) { box.append(text); }

    test::TempDir dir;
    RecordingSerialPort port;
    test::WrittenTextBox box;
    ManualClock clock;
    FedPortFacts facts;
    Terminal terminal{port, box, dir.write("Nubric.ini", "3\r\n"), facts, clock};
};

// A terminal whose listener keeps every number it hears.
class TerminalNumbersTest : public TerminalTest {
protected:
    TerminalNumbersTest()
    {
        terminal.setNumberListener([this](const Point& point) { heard.push_back(point); });
    }

    std::vector<Point> heard;
};

}  // namespace

TEST_F(TerminalTest, StartOpensThePortOnceAndRestartsKeepIt)
{
    EXPECT_FALSE(terminal.polling());
    box.setText(" \r\n");
    terminal.start();
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_TRUE(terminal.active());
    EXPECT_TRUE(terminal.polling());
    EXPECT_EQ(terminal.idleTicks(), 1000);
    EXPECT_EQ(box.text(), "");

    type("5\r\n");
    ticks(1);
    ASSERT_EQ(terminal.sentLen(), 3u);
    fromBoard(std::string(84, '1') + "\r");  // one line break
    ASSERT_EQ(terminal.wrapCount(), 1);
    ASSERT_EQ(terminal.column(), 0);
    fromBoard("1");

    port.clearRecord();
    terminal.start();
    EXPECT_EQ(port.actions(), Calls{});
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(terminal.column(), 0);
    EXPECT_EQ(terminal.sentLen(), 0u);
    EXPECT_EQ(terminal.wrapCount(), 1);
}

TEST_F(TerminalTest, ShowsDigitsAndEndsOfNumbersOnly)
{
    terminal.start();
    fromBoard("123\r");
    EXPECT_EQ(box.text(), "123  ");
    EXPECT_EQ(terminal.column(), 5);

    // Every byte value once, the digits last so that no idle clearing comes
    // between: only the digits and 13 show.
    std::string everyByte;
    for (int byte = '9' + 1; byte < '9' + 1 + 256; ++byte)
        everyByte.push_back(static_cast<char>(byte & 0xFF));
    terminal.start();
    fromBoard(everyByte);
    EXPECT_EQ(box.text(), "  0123456789");
    EXPECT_EQ(terminal.column(), 12);
}

TEST_F(TerminalTest, TakesOneByteAPerTick)
{
    terminal.start();
    port.queueFromBoard("12");
    ticks(1);
    EXPECT_EQ(box.text(), "1");
    ticks(1);
    EXPECT_EQ(box.text(), "12");
}

TEST_F(TerminalTest, AnswersATypedLineWithItsValueAndByte13)
{
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"5\r\n", " 5\r"},        {"0x1F\r\n", " 31\r"}, {"255\r\n", " 255\r"},
        {"256\r\n", " 0\r"},      {"1010\r\n", " 10\r"}, {"FF\r\n", " 255\r"},
        {"-1\r\n", " 255\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        port.clearRecord();
        terminal.start();
        type(c.typed);
        ticks(2);
        EXPECT_EQ(port.sent(), c.sent);
        EXPECT_EQ(terminal.sentLen(), std::string(c.typed).size());
        EXPECT_EQ(terminal.textLen(), std::string(c.typed).size());
    }

    // Later answers are measured from the last one.
    port.clearRecord();
    terminal.start();
    type("5\r\n");
    ticks(1);
    type("0x1F\r\n");
    ticks(1);
    EXPECT_EQ(port.sent(), " 5\r 31\r");
    EXPECT_EQ(terminal.sentLen(), 9u);
}

TEST(TerminalAnswer, ALineIsAnsweredAsTheBoxAnswersItUpToTheLimit)
{
    EXPECT_EQ(Terminal::answerTo("0x1F\r\n"), " 31");
    EXPECT_EQ(Terminal::answerTo("5\r\n"), " 5");
    EXPECT_EQ(Terminal::answerTo("\r\n"), " 0");
    // The longest line sent, with its CR LF one short of the limit; one more is not sent.
    const std::string longest(Terminal::kAnswerLimit - 3, '1');
    EXPECT_EQ(Terminal::answerTo(longest + "\r\n"), numText(operandByte(longest)));
    EXPECT_EQ(Terminal::answerTo(longest + "1\r\n"), std::nullopt);
}

TEST_F(TerminalTest, LeavesUnfinishedOrTooShortTextsAlone)
{
    terminal.start();
    for (const char* text : {"5", "\r\n", "12\r", "1\r\n2"}) {
        SCOPED_TRACE(text);
        box.setText(text);
        ticks(1);
        EXPECT_EQ(port.sent(), "");
    }
    // A tail shorter than its CR LF reads as nothing typed.
    box.setText("ab\r\n");
    ticks(1);
    type("\n");
    ticks(1);
    EXPECT_EQ(port.sent(), " 171\r 0\r");
}

TEST_F(TerminalTest, ATooLongAnswerIsNotSentUntilARestart)
{
    terminal.start();
    type("1234567890123456\r\n");  // a tail of 18
    ticks(1);
    EXPECT_EQ(port.sent(), "");
    EXPECT_EQ(terminal.sentLen(), 0u);
    type("5\r\n");
    ticks(1);
    EXPECT_EQ(port.sent(), "");

    terminal.start();
    type("123456789012345\r\n");  // a tail of 17
    ticks(1);
    EXPECT_EQ(port.sent(), " 0\r");
}

TEST_F(TerminalTest, ClearsTheBox100TicksAfterTheLastDigit)
{
    terminal.start();
    fromBoard("7\r");
    ticks(98);
    EXPECT_EQ(box.text(), "7  ");
    ticks(1);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(terminal.idleTicks(), 1000);

    // Without a digit the box is never cleared, and the count stays parked.
    type("typed");
    fromBoard("\r");
    ticks(3000);
    EXPECT_EQ(box.text(), "typed  ");
    EXPECT_EQ(terminal.idleTicks(), 1000);
}

TEST_F(TerminalTest, PausesAndClearsAtTheThirdLineBreak)
{
    const std::string line = std::string(84, '9') + "\r";  // Column 86: a break
    terminal.start();
    fromBoard(line);
    EXPECT_EQ(box.text(), std::string(84, '9') + "  \r\n");
    EXPECT_EQ(terminal.column(), 0);
    EXPECT_EQ(terminal.wrapCount(), 1);

    // Restarts, by click or when idle, keep the count.
    terminal.start();
    fromBoard("1\r");
    ticks(100);
    ASSERT_EQ(box.text(), "");
    fromBoard(line);
    EXPECT_EQ(terminal.wrapCount(), 2);
    EXPECT_EQ(port.delayed(), 100);

    const std::string twoLines = box.text() + std::string(84, '9') + "  \r\n";
    fromBoard(line);
    EXPECT_TRUE(terminal.paused());
    EXPECT_EQ(box.text(), twoLines);
    EXPECT_EQ(terminal.wrapCount(), 0);
    EXPECT_EQ(terminal.column(), 0);

    // The box holds still for 300 ms without holding the window: nothing else
    // waits on the port, the user may type, and the board goes on printing.
    type("5");
    fromBoard("42\r");
    clock.advance(0.29);
    ticks(1);
    EXPECT_TRUE(terminal.paused());
    EXPECT_EQ(box.text(), twoLines + "5");
    EXPECT_EQ(port.delayed(), 100);

    // Then it starts afresh, with what the user typed, and shows what came.
    clock.advance(0.01);
    ticks(1);
    EXPECT_FALSE(terminal.paused());
    EXPECT_EQ(box.text(), "5");
    ticks(3);
    EXPECT_EQ(box.text(), "542  ");
    EXPECT_EQ(port.delayed(), 100);
}

TEST_F(TerminalTest, ItsOwnLineBreakIsNoAnswer)
{
    // A board that prints and asks in turn, answered at once each time: the
    // column grows while every answer's tail stays short.
    terminal.start();
    for (int round = 0; round < 9; ++round) {
        fromBoard("1234567\r");
        type("7\r\n");
        ticks(1);
    }
    ASSERT_EQ(terminal.column(), 81);
    const std::string answered = port.sent();
    ASSERT_EQ(std::count(answered.begin(), answered.end(), '\r'), 9);

    fromBoard("12\r4\r");  // Column 88: the terminal breaks the line
    ASSERT_EQ(terminal.wrapCount(), 1);
    ticks(1);
    EXPECT_EQ(port.sent(), answered);

    type("9\r\n");
    ticks(1);
    EXPECT_EQ(port.sent(), answered + " 9\r");
}

TEST_F(TerminalTest, KeepsTheFirst1000CharactersOnTicksThatReceive)
{
    terminal.start();
    box.setText(std::string(999, 'x'));
    fromBoard("12");
    EXPECT_EQ(box.text(), std::string(999, 'x') + "1");
    EXPECT_EQ(terminal.column(), 2);
    EXPECT_EQ(terminal.idleTicks(), 0);

    box.setText(std::string(1500, 'x'));
    ticks(3);
    EXPECT_EQ(box.text().size(), 1500u);  // typed text is not cut
    fromBoard("A");
    EXPECT_EQ(box.text(), std::string(1000, 'x'));
}

TEST_F(TerminalTest, AFailedOpenShowsComErrorAndStillPolls)
{
    port.failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyS2"});
    terminal.start();
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("no such port: /dev/ttyS2")) << box.reason();
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_TRUE(terminal.active());
    EXPECT_TRUE(terminal.polling());

    port.queueFromBoard("1");
    ticks(5);
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_EQ(port.sent(), "");
}

TEST_F(TerminalTest, AFailedOpenIsTriedAgainAtTheNextStart)
{
    const Calls opening{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1"};
    port.failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyS2"});
    terminal.start();
    ticks(3);
    port.clearRecord();
    terminal.start();
    EXPECT_EQ(port.actions(), opening);
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(terminal.polling());

    // The board is plugged in: the next click connects, and later clicks keep the port.
    port.failOpens(std::nullopt);
    port.clearRecord();
    terminal.start();
    EXPECT_EQ(port.actions(), opening);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.reason(), "");
    port.clearRecord();
    terminal.start();
    EXPECT_EQ(port.actions(), Calls{});
    fromBoard("7\r");
    EXPECT_EQ(box.text(), "7  ");
}

TEST(TerminalSettings, AMissingSettingsFileIsReadAgainAtTheNextStart)
{
    test::TempDir dir;
    RecordingSerialPort port;
    StringTextBox box;
    Terminal terminal(port, box, dir.path() / "Nubric.ini", systemPortFacts(), steadyClock());
    terminal.start();
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("settings file missing")) << box.reason();
    EXPECT_FALSE(port.isOpen());

    dir.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    port.clearRecord();
    terminal.start();
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyUSB0 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(box.text(), "");
}

TEST_F(TerminalTest, ALostDeviceEndsTheTerminalUntilTheNextStart)
{
    terminal.start();
    fromBoard("42");
    port.loseDevice();
    ticks(1);
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("device disconnected")) << box.reason();
    EXPECT_FALSE(terminal.active());
    EXPECT_FALSE(terminal.polling());

    port.clearRecord();
    ticks(10);
    EXPECT_EQ(port.calls(), Calls{});

    terminal.start();
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(box.reason(), "");
}

TEST_F(TerminalTest, DoesNothingBeforeItStarts)
{
    port.queueFromBoard("1");
    type("5\r\n");
    ticks(5);
    EXPECT_EQ(port.calls(), Calls{});
    EXPECT_EQ(box.text(), "5\r\n");
}

TEST_F(TerminalNumbersTest, NumbersReachTheListenerInOrderWithTheirTimes)
{
    clock.set(100);
    terminal.start();
    clock.set(100.5);
    port.queueFromBoard("12\r3x4\r\r0056");  // an empty number is none; the last one is not finished
    ticks(1);
    // Heard at once, while the box has shown one byte.
    EXPECT_EQ(heard, (std::vector<Point>{{0.5, 12}, {0.5, 34}}));
    EXPECT_EQ(box.text(), "1");
    EXPECT_EQ(terminal.queued(), 11u);

    clock.set(101.25);
    port.queueFromBoard("\r");
    ticks(1);
    EXPECT_EQ(heard.back(), (Point{1.25, 56}));
    EXPECT_EQ(heard.size(), 3u);
    ticks(11);
    EXPECT_EQ(box.text(), "12  34    0056  ");  // the box as before, one byte a tick
    EXPECT_EQ(terminal.queued(), 0u);

    // Restarts, by click or when idle, keep the time line.
    terminal.start();
    clock.set(103);
    port.queueFromBoard("7\r");
    ticks(1);
    EXPECT_EQ(heard.back(), (Point{3, 7}));
}

TEST(TerminalNote, SaysHowManyNumbersWereSkippedInBrackets)
{
    EXPECT_EQ(Terminal::skippedNote(1), "[1 number skipped]");
    EXPECT_EQ(Terminal::skippedNote(1234), "[1,234 numbers skipped]");
    EXPECT_EQ(Terminal::skippedNote(6'543'210), "[6,543,210 numbers skipped]");
}

TEST_F(TerminalNumbersTest, AFloodSkipsWholeNumbersAndSaysSoOnALineOfItsOwn)
{
    terminal.start();
    // A sine from 0 to 255, far more than the box can show: 20,000 numbers
    // at once, some 74,000 bytes.
    std::vector<std::string> printed;
    std::string flood;
    for (int i = 0; i < 20'000; ++i) {
        printed.push_back(std::to_string(std::lround(127.5 + 127.5 * std::sin(i * 0.05))));
        flood += printed.back() + "\r";
    }
    ASSERT_GT(flood.size(), Terminal::kQueueLimit);
    port.queueFromBoard(flood);

    // The box shows one byte a tick; the clock goes on, so that its pauses end.
    std::string atNote;
    for (int tick = 0; tick < 200'000 && (terminal.queued() > 0 || atNote.empty()); ++tick) {
        const std::uint64_t skipped = terminal.skippedNumbers();
        clock.advance(0.01);
        terminal.tick();
        if (terminal.skippedNumbers() != skipped)
            atNote = box.text();
    }

    // The plot hears every number, in order.
    ASSERT_EQ(heard.size(), printed.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(std::to_string(std::lround(heard[i].value)), printed[i]) << i;
    // The box shows whole numbers the board printed, in order, and says
    // where it skipped how many: together, every number.
    const std::vector<test::ShownEntry> shown = test::readShown(box.written());
    EXPECT_EQ(test::accountFor(printed, shown, true), "");
    const auto notes = std::count_if(shown.begin(), shown.end(), [](const test::ShownEntry& e) { return e.note; });
    EXPECT_EQ(notes, 1);
    // On a line of its own, its end no answer to the board.
    const std::string note = Terminal::skippedNote(terminal.skippedNumbers()) + "\r\n";
    ASSERT_TRUE(atNote.ends_with(note)) << atNote;
    const std::string beforeNote = atNote.substr(0, atNote.size() - note.size());
    EXPECT_TRUE(beforeNote.empty() || beforeNote.ends_with("\r\n")) << atNote;
    EXPECT_EQ(terminal.sentLen(), atNote.size());
    EXPECT_EQ(port.sent(), "");
}

TEST_F(TerminalTest, ARestartHalfWayThroughANumberShowsNoneOfItsRest)
{
    // A click while the box shows a number.
    terminal.start();
    port.queueFromBoard("123\r45\r");
    ticks(2);
    ASSERT_EQ(box.text(), "12");
    terminal.start();
    ticks(5);
    EXPECT_EQ(box.text(), "45  ");

    // Cleared when idle, before the number's end came: that end alone is no number either.
    fromBoard("67");
    ticks(100);
    ASSERT_EQ(box.text(), "");
    fromBoard("8\r9\r");
    EXPECT_EQ(box.text(), "9  ");
}

TEST_F(TerminalNumbersTest, EachOpeningOfThePortIsASessionOfItsOwn)
{
    terminal.start();
    fromBoard("1\r");
    terminal.start();  // a click keeps the port
    fromBoard("2\r");
    terminal.release();  // a download took it
    terminal.start();
    fromBoard("3\r");
    port.loseDevice();
    ticks(1);
    port.failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyS2"});
    terminal.start();  // no opening, no session
    port.failOpens(std::nullopt);
    terminal.start();
    fromBoard("4\r");

    std::vector<std::uint32_t> sessions;
    for (const Point& point : heard)
        sessions.push_back(point.session);
    EXPECT_EQ(sessions, (std::vector<std::uint32_t>{0, 0, 1, 2}));
    EXPECT_EQ(terminal.session(), 2u);
}

TEST_F(TerminalNumbersTest, WhatWasNotShownGoesWithThePort)
{
    struct Case {
        const char* name;
        void (*takePort)(Terminal&, RecordingSerialPort&);
    };
    const Case cases[] = {
        {"download", [](Terminal& t, RecordingSerialPort&) { t.release(); }},
        {"lost device", [](Terminal& t, RecordingSerialPort& p) { p.loseDevice(); t.tick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        terminal.start();
        port.queueFromBoard("12345");  // the board was cut off in the middle of a number
        ticks(1);
        ASSERT_EQ(terminal.queued(), 4u);
        c.takePort(terminal, port);
        EXPECT_EQ(terminal.queued(), 0u);

        terminal.start();
        port.queueFromBoard("6\r");
        ticks(2);
        EXPECT_EQ(heard, std::vector<Point>{(Point{0, 6, terminal.session()})});
        EXPECT_EQ(box.text(), "6  ");
    }
}

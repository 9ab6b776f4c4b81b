#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boxreading.h"
#include "common/numberreading.h"
#include "common/numtext.h"
#include "common/operandbyte.h"
#include "doubles/manualclock.h"
#include "link/terminal.h"

using namespace nubric;

namespace {

// The terminal as the window drives it, without a port or a box: what it
// would send to the board, and everything it ever wrote into its text.
class TerminalTest : public ::testing::Test {
protected:
    TerminalTest()
    {
        QObject::connect(&terminal, &Terminal::sendToBoard, [this](const std::string& bytes) { sent += bytes; });
        QObject::connect(&terminal, &Terminal::textAppended,
                         [this](const std::string& text) { written.append(text); });
    }

    void ticks(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            terminal.tick();
    }
    // The board sends these bytes, read now; the terminal shows them at its next tick.
    void fromBoard(std::string_view bytes)
    {
        terminal.receive(bytes, clock.seconds());
        ticks(1);
    }
    // The user types at the end of the box; Enter is CR LF.
    void type(std::string_view text) { terminal.edited(terminal.text() + std::string(text)); }
    // The user makes the box hold this.
    void retype(std::string text) { terminal.edited(std::move(text)); }
    const std::string& text() const { return terminal.text(); }

    ManualClock clock;
    Terminal terminal{clock};
    std::string sent;
    std::string written;
};

// A terminal whose listener keeps every number it hears.
class TerminalNumbersTest : public TerminalTest {
protected:
    TerminalNumbersTest()
    {
        QObject::connect(&terminal, &Terminal::numberRead, [this](const Point& point) { heard.push_back(point); });
    }

    std::vector<Point> heard;
};

}  // namespace

TEST_F(TerminalTest, AStartEmptiesTheTextAndARestartKeepsTheWrapCount)
{
    EXPECT_FALSE(terminal.polling());
    retype(" \r\n");
    terminal.start();
    EXPECT_TRUE(terminal.active());
    EXPECT_TRUE(terminal.polling());
    EXPECT_EQ(terminal.idleTicks(), 1000);
    EXPECT_EQ(text(), "");

    type("5\r\n");
    ticks(1);
    ASSERT_EQ(terminal.sentLen(), 3u);
    fromBoard(std::string(84, '1') + "\r");  // one line break
    ASSERT_EQ(terminal.wrapCount(), 1);
    ASSERT_EQ(terminal.column(), 0);
    fromBoard("1");

    terminal.start();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(terminal.column(), 0);
    EXPECT_EQ(terminal.sentLen(), 0u);
    EXPECT_EQ(terminal.wrapCount(), 1);
}

TEST_F(TerminalTest, ShowsDigitsAndEndsOfNumbersOnly)
{
    terminal.start();
    fromBoard("123\r");
    EXPECT_EQ(text(), "123  ");
    EXPECT_EQ(terminal.column(), 5);

    // Every byte value once, the digits last so that no idle clearing comes
    // between: only the digits and 13 show.
    std::string everyByte;
    for (int byte = '9' + 1; byte < '9' + 1 + 256; ++byte)
        everyByte.push_back(static_cast<char>(byte & 0xFF));
    terminal.start();
    fromBoard(everyByte);
    EXPECT_EQ(text(), "  0123456789");
    EXPECT_EQ(terminal.column(), 12);
}

// A board printing faster than one byte a tick is shown on time.
TEST_F(TerminalTest, ShowsEverythingThatArrivedAtTheNextTick)
{
    terminal.start();
    terminal.receive("12\r34", 0);
    EXPECT_EQ(text(), "");
    ticks(1);
    EXPECT_EQ(text(), "12  34");
    terminal.receive("\r5", 0);
    ticks(1);
    EXPECT_EQ(text(), "12  34  5");
    EXPECT_EQ(terminal.queued(), 0u);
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
        sent.clear();
        terminal.start();
        type(c.typed);
        ticks(2);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(terminal.sentLen(), std::string(c.typed).size());
        EXPECT_EQ(terminal.textLen(), std::string(c.typed).size());
    }

    // Later answers are measured from the last one.
    sent.clear();
    terminal.start();
    type("5\r\n");
    ticks(1);
    type("0x1F\r\n");
    ticks(1);
    EXPECT_EQ(sent, " 5\r 31\r");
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

TEST_F(TerminalTest, AnswersNothingUntilEnterIsTypedAndAnEmptyLineAsZero)
{
    terminal.start();
    for (const char* text : {"5", "12\r", "0x1F"}) {
        SCOPED_TRACE(text);
        retype(text);
        ticks(1);
        EXPECT_EQ(sent, "");
    }
    // As the console answers an empty line.
    retype("");
    type("\r\n");
    ticks(1);
    EXPECT_EQ(sent, " 0\r");
}

// The board gets the number typed on the line just entered, however the
// board's digits and the typed keys mix in the box, and however long the box
// has grown since the last answer.
TEST_F(TerminalTest, AnAnswerIsExactlyWhatWasTypedOnItsLine)
{
    struct Step {
        bool board;  // the board prints, else the user types
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* sent;
    };
    const std::string longPrint = std::string(40, '9') + "\r";
    const std::string fullLine = std::string(84, '9') + "\r";
    const Case cases[] = {
        {"printed, then asked", {{true, "10\r"}, {false, "7\r\n"}}, " 7\r"},
        {"printed while typing", {{false, "1"}, {true, "42\r"}, {false, "2\r\n"}}, " 12\r"},
        {"printed after Enter, before the tick", {{false, "3\r\n"}, {true, "5"}}, " 3\r"},
        {"long prints since the last answer", {{true, longPrint}, {false, "8\r\n"}}, " 8\r"},
        {"two lines in turn", {{false, "1\r\n"}, {true, "6\r"}, {false, "2\r\n"}}, " 1\r 2\r"},
        {"the board's own line break", {{true, fullLine}, {false, "4\r\n"}}, " 4\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        terminal.start();
        for (const Step& step : c.steps) {
            if (step.board) {
                fromBoard(step.text);
            } else {
                type(step.text);
                ticks(1);
            }
        }
        ticks(1);
        EXPECT_EQ(sent, c.sent);
    }
}

// Earlier text edited, answered or the board's, moves nothing of the answer
// being typed, and what was answered is not answered again.
TEST_F(TerminalTest, EditingEarlierTextNeitherDropsNorCorruptsAnAnswer)
{
    terminal.start();
    fromBoard("12\r");
    type("5\r\n");
    ticks(1);
    ASSERT_EQ(sent, " 5\r");
    fromBoard("34\r");
    type("7");
    retype("9" + text());  // a key pressed at the start of the box
    retype(text().substr(3));  // the board's first number deleted
    type("\r\n");
    ticks(1);
    EXPECT_EQ(sent, " 5\r 7\r");

    // A line typed and entered in the middle of earlier text answers too.
    const std::size_t middle = text().find("34");
    ASSERT_NE(middle, std::string::npos);
    retype(text().substr(0, middle) + "6\r\n" + text().substr(middle));
    ticks(1);
    EXPECT_EQ(sent, " 5\r 7\r");  // before the last answer: typed into what was answered
}

// Typed and not sent yet: the idle clear, the clear after the third line
// break and the box's limit keep it, at the end of the box where the user
// goes on typing, and its Enter sends all of it.
TEST_F(TerminalTest, WhatWasTypedAndNotSentSurvivesEveryClear)
{
    const std::string line = std::string(84, '9') + "\r";
    struct Case {
        const char* name;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"idle", [&] { ticks(Terminal::kIdleClearTicks); }},
        {"third line break",
         [&] {
             fromBoard(line + line + line);
             ASSERT_TRUE(terminal.paused());
             clock.advance(Terminal::kWrapPauseSeconds);
             ticks(1);
             ASSERT_FALSE(terminal.paused());
         }},
        {"box limit",
         [&] {
             fromBoard("789");
             ASSERT_EQ(text().size(), Terminal::kBoxLimit + 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        terminal.start();
        fromBoard("42\r");
        if (std::string(c.name) == "box limit")
            fromBoard(std::string(Terminal::kBoxLimit, '7'));  // one number with no end: no line break
        type("12");
        c.clear();
        EXPECT_TRUE(text().ends_with("12")) << text();
        EXPECT_EQ(sent, "");
        type("3\r\n");
        ticks(1);
        EXPECT_EQ(sent, " 123\r");
    }
}

// A line too long to be an answer is said and not sent, and holds up no
// later answer.
TEST_F(TerminalTest, ATooLongLineIsSaidAndNotSentAndTheNextAnswerGoesOut)
{
    std::vector<std::string> refused;
    QObject::connect(&terminal, &Terminal::answerRefused, [&](const std::string& typed) { refused.push_back(typed); });
    terminal.start();
    type("1234567890123456\r\n");  // 16 characters
    ticks(1);
    EXPECT_EQ(sent, "");
    EXPECT_EQ(refused, std::vector<std::string>{"1234567890123456"});
    EXPECT_EQ(Terminal::tooLongText(refused.front()),
              "\"1234567890123456\" is longer than an answer may be (15 characters)");
    type("5\r\n");
    ticks(1);
    EXPECT_EQ(sent, " 5\r");
    type("123456789012345\r\n");  // 15: the longest sent
    ticks(1);
    EXPECT_EQ(sent, " 5\r 0\r");
    EXPECT_EQ(refused.size(), 1u);

    // The console's lines go by the same rule.
    EXPECT_FALSE(terminal.enterLine("1234567890123456"));
    EXPECT_EQ(refused.size(), 2u);
    EXPECT_EQ(sent, " 5\r 0\r");
}

// A typed number the board reads otherwise than it looks is said, after the
// value sent; a plain one is not.
TEST_F(TerminalTest, ANumberReadOtherwiseThanItLooksIsSaid)
{
    std::vector<std::string> notes;
    std::vector<std::string> answers;
    QObject::connect(&terminal, &Terminal::readDifferently, [&](const std::string& note) { notes.push_back(note); });
    QObject::connect(&terminal, &Terminal::answered,
                     [&](const std::string& answer, double) { answers.push_back(answer); });
    terminal.start();
    type("1000\r\n");
    ticks(1);
    type("255\r\n");
    ticks(1);
    EXPECT_EQ(sent, " 8\r 255\r");
    EXPECT_EQ(answers, (std::vector<std::string>{"8", "255"}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front(), numberReadingNote("1000").value());
}

TEST_F(TerminalTest, ClearsTheBox100TicksAfterTheLastDigit)
{
    terminal.start();
    fromBoard("7\r");
    ticks(Terminal::kIdleClearTicks - 1);
    EXPECT_EQ(text(), "7  ");
    ticks(1);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(terminal.idleTicks(), 1000);

    // Without a digit the box is never cleared, and the count stays parked.
    type("typed");
    fromBoard("\r");
    ticks(3000);
    EXPECT_EQ(text(), "typed  ");
    EXPECT_EQ(terminal.idleTicks(), 1000);
}

TEST_F(TerminalTest, PausesAndClearsAtTheThirdLineBreak)
{
    const std::string line = std::string(84, '9') + "\r";  // Column 86: a break
    terminal.start();
    fromBoard(line);
    EXPECT_EQ(text(), std::string(84, '9') + "  \r\n");
    EXPECT_EQ(terminal.column(), 0);
    EXPECT_EQ(terminal.wrapCount(), 1);

    // Restarts, by click or when idle, keep the count.
    terminal.start();
    fromBoard("1\r");
    ticks(100);
    ASSERT_EQ(text(), "");
    fromBoard(line);
    EXPECT_EQ(terminal.wrapCount(), 2);

    const std::string twoLines = text() + std::string(84, '9') + "  \r\n";
    fromBoard(line);
    EXPECT_TRUE(terminal.paused());
    EXPECT_EQ(text(), twoLines);
    EXPECT_EQ(terminal.wrapCount(), 0);
    EXPECT_EQ(terminal.column(), 0);

    // The box holds still for 300 ms without holding the window: the user
    // may type, and the board goes on printing.
    type("5");
    fromBoard("42\r");
    clock.advance(0.29);
    ticks(1);
    EXPECT_TRUE(terminal.paused());
    EXPECT_EQ(text(), twoLines + "5");

    // Then it starts afresh, with what the user typed, and shows what came.
    clock.advance(0.01);
    ticks(1);
    EXPECT_FALSE(terminal.paused());
    EXPECT_EQ(text(), "5");
    ticks(3);
    EXPECT_EQ(text(), "542  ");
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
    const std::string answered = sent;
    ASSERT_EQ(std::count(answered.begin(), answered.end(), '\r'), 9);

    fromBoard("12\r4\r");  // Column 88: the terminal breaks the line
    ASSERT_EQ(terminal.wrapCount(), 1);
    ticks(1);
    EXPECT_EQ(sent, answered);

    type("9\r\n");
    ticks(1);
    EXPECT_EQ(sent, answered + " 9\r");
}

TEST_F(TerminalTest, DoesNothingBeforeItStarts)
{
    terminal.receive("1", 0);
    type("5\r\n");
    ticks(5);
    EXPECT_EQ(sent, "");
    EXPECT_EQ(terminal.queued(), 0u);
    EXPECT_EQ(text(), "5\r\n");
}

TEST_F(TerminalNumbersTest, NumbersReachTheListenerInOrderWithTheirTimes)
{
    clock.set(100);
    terminal.start();
    clock.set(100.5);
    terminal.receive("12\r3x4\r\r0056", clock.seconds());  // an empty number is none; the last one is not finished
    ticks(1);
    // Heard at once, and shown at the tick.
    EXPECT_EQ(heard, (std::vector<Point>{{0.5, 12}, {0.5, 34}}));
    EXPECT_EQ(text(), "12  34    0056");
    EXPECT_EQ(terminal.queued(), 0u);

    clock.set(101.25);
    terminal.receive("\r", clock.seconds());
    ticks(1);
    EXPECT_EQ(heard.back(), (Point{1.25, 56}));
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(text(), "12  34    0056  ");
    EXPECT_EQ(terminal.queued(), 0u);

    // Restarts, by click or when idle, keep the time line.
    terminal.start();
    clock.set(103);
    terminal.receive("7\r", clock.seconds());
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
    terminal.receive(flood, clock.seconds());

    // The box shows one byte a tick; the clock goes on, so that its pauses end.
    std::string atNote;
    for (int tick = 0; tick < 200'000 && (terminal.queued() > 0 || atNote.empty()); ++tick) {
        const std::uint64_t skipped = terminal.skippedNumbers();
        clock.advance(0.01);
        terminal.tick();
        if (terminal.skippedNumbers() != skipped)
            atNote = text();
    }

    // The plot hears every number, in order.
    ASSERT_EQ(heard.size(), printed.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(std::to_string(std::lround(heard[i].value)), printed[i]) << i;
    // The box shows whole numbers the board printed, in order, and says
    // where it skipped how many: together, every number.
    const std::vector<test::ShownEntry> shown = test::readShown(written);
    EXPECT_EQ(test::accountFor(printed, shown, true), "");
    const auto notes = std::count_if(shown.begin(), shown.end(), [](const test::ShownEntry& e) { return e.note; });
    EXPECT_EQ(notes, 1);
    // On a line of its own, its end no answer to the board.
    const std::string note = Terminal::skippedNote(terminal.skippedNumbers()) + "\r\n";
    ASSERT_TRUE(atNote.ends_with(note)) << atNote;
    const std::string beforeNote = atNote.substr(0, atNote.size() - note.size());
    EXPECT_TRUE(beforeNote.empty() || beforeNote.ends_with("\r\n")) << atNote;
    EXPECT_EQ(sent, "");
}

TEST_F(TerminalTest, ARestartHalfWayThroughANumberShowsNoneOfItsRest)
{
    // A click while the box shows a number.
    terminal.start();
    fromBoard("12");
    ASSERT_EQ(text(), "12");
    terminal.start();
    fromBoard("3\r45\r");
    EXPECT_EQ(text(), "45  ");

    // Cleared when idle, before the number's end came: that end alone is no number either.
    fromBoard("67");
    ticks(100);
    ASSERT_EQ(text(), "");
    fromBoard("8\r9\r");
    EXPECT_EQ(text(), "9  ");
}

TEST_F(TerminalNumbersTest, EachOpeningOfThePortIsASessionOfItsOwnAndNothingOfTheLastRemains)
{
    terminal.start();
    terminal.opened();
    fromBoard("1\r");
    terminal.start();  // a click that keeps the port
    fromBoard("2\r");
    terminal.receive("345", clock.seconds());  // cut off in the middle of a number
    ASSERT_EQ(terminal.queued(), 3u);
    terminal.release();  // the port went: to a send, or lost
    EXPECT_EQ(terminal.queued(), 0u);
    EXPECT_FALSE(terminal.polling());

    terminal.start();
    terminal.opened();
    fromBoard("6\r");
    ticks(2);
    EXPECT_EQ(text(), "6  ");
    std::vector<std::pair<double, std::uint32_t>> numbers;
    for (const Point& point : heard)
        numbers.emplace_back(point.value, point.session);
    EXPECT_EQ(numbers, (std::vector<std::pair<double, std::uint32_t>>{{1, 0}, {2, 0}, {6, 1}}));
    EXPECT_EQ(terminal.session(), 1u);
}

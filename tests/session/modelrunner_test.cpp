// The board model on the window's thread: paced by the clock at the speed
// chosen, in slices that leave the event loop its turns, announcing at most
// once a frame, and pausing where a person or the program says.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "doubles/manualclock.h"
#include "session/modelrunner.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

// Counts up for ever.
const std::vector<std::string> kEndless = {
    "              L1:",
    "0x2800  A = A + 1 ",
    "0x2000  Goto L1:",
};

// What Run sends a board for these lines.
std::string stream(const std::vector<std::string>& lines)
{
    // Builds the download plan for Destination::Run from an editor holding these lines and turns
    // it into the bytes a board would receive.
    return streamText(planDownload(Destination::Run, test::editorWith(lines)));
}

// Replaces the stream's first byte with the given letter before the runner gets it; with the
// default 'p' the runner is running as soon as this returns, while the EEPROM test passes 'e' and
// nothing runs until reset.
void send(ModelRunner& runner, const std::vector<std::string>& lines, char letter = 'p')
{
    std::string bytes = stream(lines);
    bytes[0] = letter;
    runner.receive(bytes);
    // Tells the runner the line has gone quiet after the whole stream has arrived.
    runner.lineQuiet();
}

// Turns the event loop in 5 ms slices until the condition holds or the timeout passes, then checks
// once more, so a condition met right at the deadline still counts.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < timeout.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Turns the event loop for a fixed time whatever happens, so a test can show that something did
// not happen meanwhile.
void spin(std::chrono::milliseconds time)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < time.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class ModelRunnerTest : public ::testing::Test {
protected:
    // The runner's timers and processEvents need a core application, so one is made before each
    // test.
    ModelRunnerTest() { test::ensureCoreApplication(); }
};

}  // namespace

TEST_F(ModelRunnerTest, PacedSpeedsRunTheBoardsTimeAtTheirFactorOfTheClock)
{
    // With factor f, each turn of the loop checks that board time is the clock's time since the
    // send multiplied by f, to within one instruction.
    for (const ModelSpeed speed : {ModelSpeed::Real, ModelSpeed::Ten, ModelSpeed::Hundred}) {
        SCOPED_TRACE(std::string(speedName(speed)));
        const double factor = speedFactor(speed);
        ManualClock clock;
        // The clock starts at 100, not 0, so board time must count from the clock's reading at the
        // send rather than from zero.
        clock.set(100);
        ModelRunner runner(clock);
        runner.setSpeed(speed);
        send(runner, kEndless);
        ASSERT_TRUE(runner.running());
        spin(20ms);
        EXPECT_EQ(runner.model().state().time, 0s) << "no time on the clock, none on the board";

        // Each instruction takes 10 us: the board's time reaches the clock's
        // and stops within one instruction of it.
        const auto reached = [&](double seconds) {
            // The seconds are converted to SimTime, and the check needs board time at or past the
            // target but less than one instruction time beyond it.
            const SimTime target = std::chrono::duration_cast<SimTime>(std::chrono::duration<double>(seconds));
            return waitFor([&] { return runner.model().state().time >= target; })
                && runner.model().state().time < target + BoardModel::kDefaultInstructionTime;
        };
        clock.advance(0.02);
        EXPECT_TRUE(reached(0.02 * factor)) << runner.model().state().time.count();

        // Paused, the board's time stands still; going on, it does not make up for the pause.
        runner.pause();
        clock.advance(1);
        spin(20ms);
        EXPECT_TRUE(reached(0.02 * factor));
        // After a 1 s pause and 0.01 s more, the target is 0.03·f, not 1.03·f.
        runner.run();
        clock.advance(0.01);
        EXPECT_TRUE(reached(0.03 * factor)) << runner.model().state().time.count();
    }
}

TEST_F(ModelRunnerTest, AsFastAsItGoesLeavesTheEventLoopItsTurns)
{
    // Some fifteen million instructions: far more than one slice.
    const std::vector<std::string> program = {
        "0x02FF  B = 255",
        "              L3:",
        "0x04FF  D = 255",
        "              L1:",
        "0x03FF  C = 255",
        "              L2:",
        "0x2500  C*Goto L2:",
        "0x2600  D*Goto L1:",
        "0x2800  A = A + 1 ",
        "0x2400  If A<B Goto L3:",
        "0x4900  End ",
    };
    ModelRunner runner;
    runner.setSpeed(ModelSpeed::Fastest);
    send(runner, program);
    int turns = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++turns; });
    other.start(1);
    // Waiting stops on either event, so the two checks below tell which came first: the timer's
    // turns or the program's end.
    ASSERT_TRUE(waitFor([&] { return turns >= 5 || !runner.running(); }));
    EXPECT_GE(turns, 5);
    EXPECT_TRUE(runner.running()) << "the program ran to its end before anything else had a turn";
    EXPECT_GT(runner.model().state().steps, 0U);
    // The whole program is let run to End, with a longer limit for its many instructions.
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }, 60s));
    EXPECT_EQ(runner.halt(), Halt::Ended);
}

TEST_F(ModelRunnerTest, AnnouncesAtMostOnceAFrame)
{
    ModelRunner runner;
    runner.setSpeed(ModelSpeed::Fastest);
    int announced = 0;
    QObject::connect(&runner, &ModelRunner::changed, [&] { ++announced; });
    QElapsedTimer elapsed;
    elapsed.start();
    send(runner, kEndless);
    spin(300ms);
    runner.pause();
    // The timer started before the send, so frames counts every frame since the runner began; a
    // run ten frames long allows eleven announcements.
    const double frames = static_cast<double>(elapsed.nsecsElapsed()) / 1e9 / ModelRunner::kFrameSeconds;
    EXPECT_GE(announced, 1);
    EXPECT_LE(announced, frames + 1);
    // What is left to say is said once more, a frame on.
    ASSERT_TRUE(waitFor([&] { return announced > 0 && runner.model().state().steps > 0; }));
}

TEST_F(ModelRunnerTest, PausesAtABreakpointGoesOnPastItAndSteps)
{
    ManualClock clock;  // still: a slice runs until the program pauses
    ModelRunner runner(clock);
    runner.setSpeed(ModelSpeed::Fastest);
    // Breakpoints are set before the send; in kEndless address 0 is A = A + 1 and address 1 the
    // Goto, so the model pauses before the Goto with A at 1.
    runner.setBreakpoints({1});
    send(runner, kEndless);
    // Read through this one reference after every call below.
    const BoardState& state = runner.model().state();

    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Breakpoint);
    EXPECT_EQ(state.address, 1U);
    EXPECT_EQ(state.a, 1);

    runner.run();
    EXPECT_TRUE(runner.running());
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Breakpoint);
    EXPECT_EQ(state.address, 1U);
    EXPECT_EQ(state.a, 2) << "once round the loop";

    // A step runs the Goto to address 0 and clears the halt; a second step runs A + 1, so A goes
    // from 2 to 3.
    runner.step();
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(runner.halt(), std::nullopt);
    EXPECT_EQ(state.address, 0U);
    runner.step();
    EXPECT_EQ(state.address, 1U);
    EXPECT_EQ(state.a, 3);

    // Paced, so that the still clock bounds the endless loop.
    runner.setBreakpoints({});
    runner.setSpeed(ModelSpeed::Real);
    runner.run();
    // At 10 us an instruction, 1 ms of board time is about 100 instructions, about 50 rounds of
    // two, taking A from 3 to about 53: past 40 with no breakpoint, yet still bounded by the
    // clock.
    clock.advance(0.001);
    EXPECT_TRUE(waitFor([&] { return state.a > 40; })) << "no breakpoint left to pause at";
    EXPECT_TRUE(runner.running());
}

TEST_F(ModelRunnerTest, InputAWaitsForItsAnswerAndPrintAIsSent)
{
    ModelRunner runner;
    std::string sent;
    QObject::connect(&runner, &ModelRunner::sent, [&](const QByteArray& bytes) { sent += bytes.toStdString(); });
    send(runner, {"0x4100  Input A ", "0x4200  Print A ", "0x4900  End "});
    ASSERT_TRUE(waitFor([&] { return runner.model().status() == BoardStatus::Waiting; }));
    EXPECT_TRUE(runner.running()) << "waiting is running";
    spin(20ms);
    EXPECT_EQ(runner.model().status(), BoardStatus::Waiting);

    // The leading space is part of the answer, but the echo of Print A below is "42\r" without it.
    runner.receive(" 42");
    spin(20ms);
    EXPECT_EQ(runner.model().status(), BoardStatus::Waiting) << "an answer is whole with its byte 13";
    runner.receive("\r");
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Ended);
    EXPECT_EQ(sent, "42\r");
}

TEST_F(ModelRunnerTest, AProgramStoredWithEepromRunsAtReset)
{
    ModelRunner runner;
    // Sent with 'e', the program is only stored: it stays Idle until reset starts it, and then it
    // sets A to 7 and ends.
    send(runner, {"0x0107  A = 7", "0x4900  End "}, 'e');
    spin(20ms);
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(runner.model().status(), BoardStatus::Idle);

    runner.reset();
    EXPECT_TRUE(runner.running());
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Ended);
    EXPECT_EQ(runner.model().state().a, 7);
}

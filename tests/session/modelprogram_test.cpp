// The window's program on the board model: Run and Step send it as a board
// gets it, the line that runs next is the model's address as a line of the
// list, breakpoints on lines pause the model at their instructions, and an
// edit after sending makes the lines say nothing of the model until the next Run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/breakpoints.h"
#include "document/programdocument.h"
#include "doubles/manualclock.h"
#include "editor/commandtable.h"
#include "session/modelprogram.h"
#include "session/modelrunner.h"
#include "support/pseudoterminal.h"

using namespace nubric;

namespace {

// Lines 0 and 3 run nothing: the model's addresses skip them.
const std::vector<std::string> kProgram = {
    "              L1:",
    "0x0105  A = 5",
    "0x4200  Print A ",
    "              REM count",
    "0x2800  A = A + 1 ",
    "0x2000  Goto L1:",
};

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class ModelProgramTest : public ::testing::Test {
protected:
    ModelProgramTest()
    {
        test::ensureCoreApplication();
        document.restore(kProgram, "", boxes);
        document.select(std::nullopt);
        runner.setSpeed(ModelSpeed::Fastest);
    }

    // A still clock: a slice of the fastest speed runs until the program pauses.
    ManualClock clock;
    ProgramDocument document;
    BoxTexts boxes;
    Breakpoints breakpoints{document};
    ModelRunner runner{clock};
    ModelProgram program{document, breakpoints, runner};
};

}  // namespace

TEST_F(ModelProgramTest, StepSendsTheProgramAndTheMarkFollowsItsInstructionLines)
{
    EXPECT_EQ(program.currentLine(), std::nullopt) << "nothing sent yet";
    EXPECT_TRUE(program.needsSending());

    // The lines each step stands before: labels and remarks passed over, the Goto back to the top.
    const std::vector<std::size_t> expected = {1, 2, 4, 5, 1, 2};
    ASSERT_EQ(program.step(), std::nullopt);
    EXPECT_EQ(runner.model().status(), BoardStatus::Running);
    EXPECT_FALSE(runner.running()) << "a step leaves it paused";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(program.currentLine(), expected[i]);
        ASSERT_EQ(program.step(), std::nullopt);
    }
    EXPECT_EQ(program.currentLine(), 4U);
    EXPECT_EQ(runner.model().state().a, 5) << "A = 5, A + 1, and A = 5 again";
    EXPECT_EQ(program.place(2), "line 5");
    EXPECT_EQ(program.place(9), "address 9");
}

TEST_F(ModelProgramTest, ABreakpointOnALinePausesTheModelThere)
{
    ASSERT_TRUE(breakpoints.set(4, true));
    ASSERT_EQ(program.run(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Breakpoint);
    EXPECT_EQ(program.currentLine(), 4U);
    EXPECT_EQ(program.statusText(), "Paused at the breakpoint on line 5.");

    // Another line's instead: the model goes on past this one.
    ASSERT_TRUE(breakpoints.set(4, false));
    ASSERT_TRUE(breakpoints.set(2, true));
    ASSERT_EQ(program.run(), std::nullopt) << "goes on, past line 5";
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(program.currentLine(), 2U);
    EXPECT_EQ(runner.model().state().a, 5);
}

TEST_F(ModelProgramTest, AnEditAfterSendingStopsTheMarksUntilTheNextRun)
{
    ASSERT_TRUE(breakpoints.set(5, true));
    ASSERT_EQ(program.run(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    ASSERT_EQ(program.currentLine(), 5U);
    int told = 0;
    QObject::connect(&program, &ModelProgram::changed, [&] { ++told; });

    // A blank line opened above changes no code word: the mark moves with its line.
    document.select(2);
    document.insert();
    EXPECT_FALSE(program.edited());
    EXPECT_EQ(program.currentLine(), 6U);
    EXPECT_EQ(told, 1);

    // An instruction put there: the model's addresses no longer name these lines.
    document.click(command(Op::Nop), boxes);
    document.select(std::nullopt);
    ASSERT_EQ(document.lines()[2], "0x4A00  Nop ");
    EXPECT_TRUE(program.edited());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(program.currentLine(), std::nullopt);
    EXPECT_EQ(program.lineOf(0), std::nullopt);
    EXPECT_EQ(program.place(1), "address 1");
    EXPECT_TRUE(program.needsSending());
    EXPECT_EQ(breakpoints.lines(), std::set<std::size_t>{6});

    // Taken back, the program is the model's again and the mark returns.
    ASSERT_TRUE(document.undo(boxes));
    EXPECT_FALSE(program.edited());
    EXPECT_EQ(program.currentLine(), 6U);
    EXPECT_FALSE(program.needsSending());

    // Made again, Run sends the program afresh: it starts at the top and
    // pauses at the breakpoint that moved with its line.
    ASSERT_TRUE(document.redo(boxes));
    ASSERT_TRUE(program.edited());
    ASSERT_EQ(program.run(), std::nullopt);
    EXPECT_FALSE(program.edited());
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(program.currentLine(), 6U);
    EXPECT_EQ(runner.model().state().a, 6) << "from the top: A = 5, then once A + 1";
    EXPECT_EQ(runner.model().state().steps, 4U);
}

TEST_F(ModelProgramTest, RunSaysWhyNothingCouldBeSent)
{
    document.newProgram(boxes);
    const std::optional<std::string> refusal = program.run();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "The program has no instruction to run.");
    EXPECT_EQ(runner.model().status(), BoardStatus::Idle);
    EXPECT_FALSE(runner.running());
}

TEST_F(ModelProgramTest, TheStatusSaysWhereTheModelStoppedByTheLine)
{
    document.restore({"0x0200  B = 0", "              L1:", "0x2D00  A = A / B ", "0x4900  End "}, "", boxes);
    ASSERT_EQ(program.run(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Stopped);
    EXPECT_EQ(program.currentLine(), 2U);
    EXPECT_EQ(program.statusText().rfind("Stopped at line 3: ", 0), 0U) << program.statusText();
    EXPECT_TRUE(program.needsSending()) << "Run starts it afresh";
}

// The example programs a new user opens first, run on the board model as the
// window sends them: what each prints and where each leaves the board.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "files/programfile.h"
#include "files/programfolder.h"
#include "model/boardmodel.h"
#include "support/editing.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

// One row of the table: the example file to load, a label for failure messages, the AD0 reading,
// text typed to the board after the download, how long to run, the expected halt and the expected
// text sent back. The optional registers are checked only when a row sets them, so each row pins
// just what it is about.
struct ExampleCase {
    const char* file;
    const char* name;
    std::uint8_t ad0 = 0;
    const char* answers = "";
    SimTime until = 1s;
    Halt halt = Halt::TimeLimit;
    const char* sent = "";
    std::optional<std::uint8_t> a{}, b{}, pout{}, pdir{};
};

// The three blink rows trace the output at 200, 400 and 600 ms: on, off, on. The 128 and 129
// threshold rows show the test is strictly above. The wrap row doubles 200 to 400, which is kept
// modulo 256 as 144.
const ExampleCase kCases[] = {
    {.file = "blink.nubr", .name = "on in the first quarter second", .until = 200ms, .pout = 255, .pdir = 255},
    {.file = "blink.nubr", .name = "off in the second", .until = 400ms, .pout = 0, .pdir = 255},
    {.file = "blink.nubr", .name = "on again in the third", .until = 600ms, .pout = 255},
    {.file = "count.nubr", .name = "a number every 200 ms", .until = 1s, .sent = "0\r1\r2\r3\r4\r", .a = 5},
    {.file = "double.nubr", .name = "doubles each answer, then waits", .answers = " 5\r 7\r 100\r",
     .halt = Halt::Waiting, .sent = "10\r14\r200\r", .a = 200, .b = 100},
    {.file = "double.nubr", .name = "wraps above 255", .answers = " 200\r", .halt = Halt::Waiting, .sent = "144\r"},
    {.file = "threshold.nubr", .name = "AD0 above 128", .ad0 = 200, .until = 100ms, .b = 128, .pout = 255,
     .pdir = 255},
    {.file = "threshold.nubr", .name = "AD0 at 128 is not above", .ad0 = 128, .until = 100ms, .pout = 0},
    {.file = "threshold.nubr", .name = "AD0 at 129", .ad0 = 129, .until = 100ms, .pout = 255},
    {.file = "threshold.nubr", .name = "AD0 low", .ad0 = 3, .until = 100ms, .pout = 0},
};

TEST(Examples, RunOnTheBoardModelToWhatTheyPrintAndDo)
{
    const std::filesystem::path folder = NUBRIC_EXAMPLES_DIR;
    std::set<std::string> covered;
    for (const ExampleCase& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.name);
        covered.insert(c.file);
        // ASSERT leaves the whole test, so an unreadable example stops the later rows as well.
        const FileResult<std::vector<std::string>> lines = readProgram(folder / c.file);
        ASSERT_TRUE(lines);
        // Planned as a Run download from an editor holding the file's lines, the same path the
        // window takes.
        const DownloadPlan plan = planDownload(Destination::Run, test::editorWith(lines.value()));
        ASSERT_TRUE(plan.sends);

        BoardModel model;
        // The analog value is set before anything is received, so it is in place from the
        // program's first step.
        model.setAnalog(0, c.ad0);
        model.receive(streamText(plan));
        model.lineQuiet();
        // The typed answers are queued only after the download and the lineQuiet call, so they
        // follow the program instead of mixing into it.
        model.receive(c.answers);
        // A wrong halt also prints the model's fault reason, when there is one.
        EXPECT_EQ(model.run({.until = c.until}), c.halt) << (model.fault() ? model.fault()->reason : "");
        EXPECT_EQ(model.takeSent(), c.sent);
        const BoardState& s = model.state();
        if (c.a) {
            EXPECT_EQ(s.a, *c.a);
        }
        if (c.b) {
            EXPECT_EQ(s.b, *c.b);
        }
        if (c.pout) {
            EXPECT_EQ(s.pout, *c.pout);
        }
        if (c.pdir) {
            EXPECT_EQ(s.pdir, *c.pdir);
        }
        // Only a time-limit halt must have run the full time; a Waiting halt can stop earlier.
        if (c.halt == Halt::TimeLimit) {
            EXPECT_GE(s.time, c.until);
        }
    }
    // Every program file in the folder must appear in at least one row, so a new example without a
    // row fails here.
    const std::vector<std::string> names = listProgramFiles(folder).value();
    for (const std::string& name : names)
        EXPECT_TRUE(covered.contains(name)) << name << " has no row";
}

}  // namespace

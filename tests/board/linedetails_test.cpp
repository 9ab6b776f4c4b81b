// What the program list says of a line when the mouse rests on it, against
// the listing: code words in both notations, where jumps and labels lead.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/linedetails.h"
#include "board/downloadplan.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::editorWith;
using Lines = std::vector<std::string>;

namespace {

// The same fourteen-blank indent the listing puts before label and remark lines.
const std::string kIndent(14, ' ');

}  // namespace

// Addresses count instruction lines only. Nop is 0, A = 5 is 1, Goto L2: is 2 and Goto L7: is 3,
// so L9:, after the last instruction, points to 4. The blank fifth line gives an empty list, and a
// jump to an undefined label goes to address 0.
TEST(LineDetails, SayTheCodeWordWhereAJumpGoesAndWhatTheBoardNeverGets)
{
    const Editor editor = editorWith({kIndent + "L1:", "0x4A00  Nop ", kIndent + "L2:", "0x0105  A = 5", "",
                                      "0x2001  Goto L2:", "0x2000  Goto L7:", kIndent + "REM the end",
                                      kIndent + "L9:"});
    const std::vector<Lines> expected = {
        {"A label: the jumps to L1: go to the instruction at address 0 (line 2).", "The board never gets this line."},
        {"Code word 0x4A00 = 18944 in decimal, kept at address 0 on the board."},
        {"A label: the jumps to L2: go to the instruction at address 1 (line 4).", "The board never gets this line."},
        {"Code word 0x0105 = 261 in decimal, kept at address 1 on the board."},
        {},
        {"Code word 0x2001 = 8193 in decimal, kept at address 2 on the board.",
         "Goes to L2:, the instruction at address 1 (line 4)."},
        {"Code word 0x2000 = 8192 in decimal, kept at address 3 on the board.",
         "Jumps to L7:, which no line defines: it goes to address 0."},
        {"A remark: the board never gets it."},
        {"A label: the jumps to L9: go to the instruction at address 4 (after the program's last instruction).",
         "The board never gets this line."},
    };
    // The count is checked first, so the loop below never asks for a line past the editor's end.
    ASSERT_EQ(editor.list().count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lineDetails(editor, i), expected[i]) << "line " << i + 1;
    // An index one past the last line gives an empty list rather than failing.
    EXPECT_EQ(lineDetails(editor, expected.size()), Lines{});

    // The decimal code word is the one a download sends.
    const DownloadPlan plan = planDownload(Destination::Run, editor);
    ASSERT_EQ(plan.codeWords.size(), 4U);
    EXPECT_NE(lineDetails(editor, 5).front().find(" " + std::to_string(plan.codeWords[2]) + " in decimal"),
              std::string::npos);
}

TEST(LineDetails, ALabelLineTwiceSendsTheJumpsToTheLaterOne)
{
    const Editor editor = editorWith({kIndent + "L3:", "0x4A00  Nop ", kIndent + "L3:", "0x4A00  Nop ",
                                      "0x2001  Goto L3:"});
    EXPECT_EQ(lineDetails(editor, 0).front(), "A label; another L3: line further down takes the jumps to it.");
    EXPECT_EQ(lineDetails(editor, 2).front(),
              "A label: the jumps to L3: go to the instruction at address 1 (line 4).");
    EXPECT_EQ(lineDetails(editor, 4).back(), "Goes to L3:, the instruction at address 1 (line 4).");
}

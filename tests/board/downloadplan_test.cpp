// The plan a download follows, read from the program alone: which code
// words go out, under which command, and which programs go nowhere.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::editorWith;
using Lines = std::vector<std::string>;

namespace {

// Fourteen blanks, the indent the listing gives label and remark lines; `lineCode` is expected to
// read 0 from any line that starts with it.
const std::string kLabelIndent(14, ' ');
// Nine blanks and nothing else: a line with no code that still counts toward `lineCount`.
const std::string kPlaceholder(9, ' ');

}  // namespace

// The cases fix both what is read as a code and what gives 0: upper and lower case digits read
// alike, and a byte after the four digits leaves them as read. Empty lines, blank lines, indented
// label and remark lines, too few digits, embedded blanks and a sign all give 0.
TEST(LineCode, CharactersThreeToSixInHexadecimal)
{
    struct Case {
        std::string line;
        int code;
    };
    const Case cases[] = {
        {"0x0101  A = 1", 0x0101},
        {"0x4900  End ", 0x4900},
        {"0xFFFF", 0xFFFF},
        {"0xabcd  loaded in lower case", 0xABCD},
        {"0bc", 0xBC},  // short, and hexadecimal all the same
        {"0", 0},
        {"", 0},
        {kPlaceholder, 0},
        {kLabelIndent + "L7:", 0},
        {kLabelIndent + "REM x", 0},
        {"0zz", 0},        // the part of a remark after a comma
        {"0x12", 0},       // "0x12" is not four hexadecimal digits
        {"0x 1 2", 0},
        {"0x-123", 0},
        {"0x00FF\xB5", 0xFF},
    };
    // `SCOPED_TRACE` puts the line's text into any failure, so a failing case can be told from the
    // fourteen others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineCode(c.line), c.code);
    }
}

// The command is "p" and the number of code words sent. A line whose code is 0 sends no word. An
// empty program, or one lone line without a code, sends nothing. Two lines without a code still
// send "p 0".
TEST(DownloadPlan, WhatGoesOutFollowsFromTheProgramAlone)
{
    struct Case {
        const char* name;
        Lines lines;
        const char* command;
        std::vector<int> codeWords;
        bool sends;
    };
    const Case cases[] = {
        {"instructions in order, labels and remarks without a code", 
         {kLabelIndent + "REM r", "0x0101  A = 1", kLabelIndent + "L1:", "0x2001  Goto L1:"}, "p 2", {0x0101, 0x2001}, true},
        {"an empty program", {}, "p 0", {}, false},
        {"a lone line without a code", {kLabelIndent + "REM r"}, "p 0", {}, false},
        {"two lines without a code send the count", {"", kPlaceholder}, "p 0", {}, true},
        {"a code word 0 is no code word", {"0x0000", "0x4900  End "}, "p 1", {0x4900}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `editorWith` gives an editor that holds exactly these lines, so the plan depends on the
        // text alone.
        const DownloadPlan plan = planDownload(Destination::Run, editorWith(c.lines));
        EXPECT_EQ(plan.command, c.command);
        EXPECT_EQ(plan.codeWords, c.codeWords);
        EXPECT_EQ(plan.sends, c.sends);
        // `lineCount` counts every line, sent or not: the four-line first case counts 4 lines but
        // sends 2 words.
        EXPECT_EQ(plan.lineCount, c.lines.size());
        EXPECT_FALSE(plan.refusal);
    }
    // Only the destination differs here, and it changes the command letter from "p" to "e".
    EXPECT_EQ(planDownload(Destination::Eeprom, editorWith({"0x4900  End "})).command, "e 1");

    Lines far(300, "0x4A00  Nop ");
    far.push_back(kLabelIndent + "L1:");
    far.push_back("0x2000  Goto L1:");
    const DownloadPlan refused = planDownload(Destination::Run, editorWith(far));
    ASSERT_TRUE(refused.refusal);
    EXPECT_FALSE(refused.sends);
    // The line is 302 because the label line is 301 and the Goto is 302; the address is that of
    // the instruction after L1:, which is the Goto itself.
    EXPECT_EQ(farJumpText(*refused.refusal), "line 302 jumps to L1: at address 300, beyond 255");
}

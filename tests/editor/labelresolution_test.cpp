/*
 * Tests the label helpers on plain line strings: how lines are classed as instruction, jump and
 * label lines, which number labelNumber reads from a line, and how resolveLabels rewrites the two
 * address digits of each jump line from the position of its label. The address is the count of
 * instruction lines above the label. findFarJump is checked to report a jump whose label lies past
 * what those two hex digits can hold.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/labelresolution.h"
#include "editor/programline.h"

using namespace nubric;

namespace {

// Exactly this many blanks before "L" make a label line; the tests below show that thirteen or
// fifteen do not.
const std::string kLabelIndent(14, ' ');

// Appends the lines in order, so list index i holds lines[i].
ProgramList listOf(const std::vector<std::string>& lines)
{
    ProgramList list;
    for (const std::string& line : lines)
        list.append(line);
    return list;
}

}  // namespace

TEST(LabelResolution, LineKinds)
{
    EXPECT_TRUE(isInstructionLine("0x0101  A = 1"));
    EXPECT_FALSE(isInstructionLine("0X0101"));
    // Jump lines are known by their opcode alone: a bare "0x20" is one, while "0x2700" and the
    // four-digit "2000" are not.
    for (const char* jump : {"0x2000  Goto L1:", "0x2600  D*Goto L1:", "0x20"})
        EXPECT_TRUE(isJumpLine(jump)) << jump;
    for (const char* other : {"0x2A00  A = A + B ", "0x2700", "0x2", "2000", ""})
        EXPECT_FALSE(isJumpLine(other)) << other;

    // Only fourteen blanks, "L", digits and ":" make a label line.
    for (const std::string& label : {kLabelIndent + "L7:", kLabelIndent + "L12:", kLabelIndent + "L0:",
                                     kLabelIndent + "L007:"})
        EXPECT_TRUE(isLabelLine(label)) << label;
    for (const std::string& other :
         {kLabelIndent + "REM go L1:", kLabelIndent + "REM back to L12:", kLabelIndent + "REM CALLS",
          kLabelIndent + "REM xL1:", kLabelIndent + "back to L1:", kLabelIndent + " L1:",
          std::string(13, ' ') + "L1:", std::string("L1:"), kLabelIndent + "L:", kLabelIndent + "L1",
          kLabelIndent + "L1: ", kLabelIndent + "L1x:", kLabelIndent + "l1:", kLabelIndent + "L-1:",
          std::string("         "), std::string(""), std::string("0x2000  Goto L1:")})
        EXPECT_FALSE(isLabelLine(other)) << '"' << other << '"';

    // labelNumber reads the number from a label line or from the target of a jump; an empty line
    // gives 0.
    EXPECT_EQ(labelNumber(kLabelIndent + "L7:"), 7);
    EXPECT_EQ(labelNumber("0x2000  Goto L12:"), 12);
    EXPECT_EQ(labelNumber("0x2000  Goto L99:"), 99);
    EXPECT_EQ(labelNumber(""), 0);
}

// Each case is run through resolveLabels and compared line for line. The address counts
// instruction lines above the label: in "one more instruction above the label" two "A = 1" lines
// stand above L1:, so the jump's digits become 02. Remarks, the blank placeholder and the empty
// line add nothing, which leaves 01 for L3:.
TEST(LabelResolution, RewritesJumpsFromLabelPositions)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const std::string a = "0x0101  A = 1\n\r";
    const std::string inc = "0x2800  A = A + 1 ";
    const Case cases[] = {
        {"label defined after its jump was made",
         {a, kLabelIndent + "L1:", inc, "0x2000  Goto L1:"},
         {a, kLabelIndent + "L1:", inc, "0x2001  Goto L1:"}},
        {"one more instruction above the label",
         {a, a, kLabelIndent + "L1:", inc, "0x2001  Goto L1:"},
         {a, a, kLabelIndent + "L1:", inc, "0x2002  Goto L1:"}},
        {"undefined label gives address 00", {"0x2155  Gosub L9:"}, {"0x2100  Gosub L9:"}},
        {"label numbers above 90 give address 00",
         {a, kLabelIndent + "L1:", "0x23FF  If A>B Goto L99:"},
         {a, kLabelIndent + "L1:", "0x2300  If A>B Goto L99:"}},
        {"two-digit labels get their real address",
         {inc, inc, kLabelIndent + "L12:", "0x2000  Goto L12:"},
         {inc, inc, kLabelIndent + "L12:", "0x2002  Goto L12:"}},
        {"later duplicate label wins",
         {kLabelIndent + "L2:", inc, kLabelIndent + "L2:", "0x2000  Goto L2:"},
         {kLabelIndent + "L2:", inc, kLabelIndent + "L2:", "0x2001  Goto L2:"}},
        {"non-jump opcodes 0x2A-0x2F keep their operand",
         {"0x2A00  A = A + B ", "0x2F00  A = A OR B "},
         {"0x2A00  A = A + B ", "0x2F00  A = A OR B "}},
        {"a remark that ends like a label line defines nothing",
         {inc, kLabelIndent + "REM back to L1:", inc, kLabelIndent + "REM xL2:", "0x2000  Goto L1:",
          "0x2100  Gosub L2:"},
         {inc, kLabelIndent + "REM back to L1:", inc, kLabelIndent + "REM xL2:", "0x2000  Goto L1:",
          "0x2100  Gosub L2:"}},
        {"remarks, placeholders and empty lines do not count",
         {kLabelIndent + "REM x", "         ", "", inc, kLabelIndent + "L3:", "0x2200  If A=B Goto L3:"},
         {kLabelIndent + "REM x", "         ", "", inc, kLabelIndent + "L3:", "0x2201  If A=B Goto L3:"}},
        {"a short jump line gets its address digits", {"0x20"}, {"0x2000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramList list = listOf(c.before);
        resolveLabels(list);
        EXPECT_EQ(list.lines(), c.after);
    }
}

// Ten Nops above L5: give 0A, sixteen give 10 and 255 give FF, written in uppercase hex; even 255
// is no far jump.
TEST(LabelResolution, AddressesAreWrittenAsTwoUppercaseDigits)
{
    for (const auto& [count, digits] : {std::pair{10, "0A"}, {16, "10"}, {255, "FF"}}) {
        std::vector<std::string> lines(static_cast<std::size_t>(count), "0x4A00  Nop ");
        lines.push_back(kLabelIndent + "L5:");
        lines.push_back("0x2000  Goto L5:");
        ProgramList list = listOf(lines);
        const LabelTable labels = resolveLabels(list);
        EXPECT_EQ(list.lines().back(), std::string("0x20") + digits + "  Goto L5:");
        EXPECT_FALSE(findFarJump(list, labels));
    }
}

TEST(LabelResolution, AFarJumpKeepsItsOpcodeAndIsReported)
{
    std::vector<std::string> lines(300, "0x4A00  Nop ");
    lines.push_back(kLabelIndent + "L5:");
    lines.push_back("0x2000  Goto L5:");
    ProgramList list = listOf(lines);
    const LabelTable labels = resolveLabels(list);
    EXPECT_EQ(list.lines().back(), "0x202C  Goto L5:");  // 300 = 0x12C: the low byte only
    const auto far = findFarJump(list, labels);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->line, 301u);
    EXPECT_EQ(far->label, 5);
    EXPECT_EQ(far->address, 300);
}

/*
 * Checks textLines, which splits text at CR LF, a lone LF or a lone CR, and the helpers skipBlanks
 * and trimBlanks, which strip blanks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/textlines.h"

using namespace nubric;

namespace {

// Copies each view into a string so that whole results can be compared with EXPECT_EQ.
std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    for (std::string_view line : textLines(text))
        out.emplace_back(line);
    return out;
}

}  // namespace

TEST(TextLines, EveryLineEndStyleEndsALine)
{
    using V = std::vector<std::string>;
    // Empty text gives no lines, and a final line end adds no empty line after it.
    EXPECT_EQ(lines(""), V{});
    EXPECT_EQ(lines("a"), V{"a"});
    EXPECT_EQ(lines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(lines("a\nb\n"), (V{"a", "b"}));
    EXPECT_EQ(lines("a\rb\r"), (V{"a", "b"}));
    // CR LF is one line end, so two in a row leave one empty line; in the next case LF then CR
    // count as two ends, which gives two empty lines there.
    EXPECT_EQ(lines("a\r\n\r\nb"), (V{"a", "", "b"}));
    // The "A = " line ends in LF CR and is saved with CR LF after it.
    EXPECT_EQ(lines("0x0101  A = 1\n\r\r\nx"), (V{"0x0101  A = 1", "", "", "x"}));
}

TEST(SkipBlanks, DropsOnlyLeadingBlanks)
{
    EXPECT_EQ(skipBlanks("   L1:  "), "L1:  ");
    EXPECT_EQ(skipBlanks("         "), "");
    EXPECT_EQ(skipBlanks(""), "");
}

TEST(TrimBlanks, DropsBlanksAndTabsAtBothEnds)
{
    EXPECT_EQ(trimBlanks(" \t3 \t"), "3");
    // Blanks inside the text are kept.
    EXPECT_EQ(trimBlanks("/dev/tty USB0 "), "/dev/tty USB0");
    EXPECT_EQ(trimBlanks(" \t "), "");
    EXPECT_EQ(trimBlanks(""), "");
}

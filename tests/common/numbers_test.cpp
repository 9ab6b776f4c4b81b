/*
 * Checks the small number helpers: numText's sign column, hexText's uppercase digits and minimum
 * width, leadingValue's reading of the number at a text's start, and roundHalfEven. The
 * leadingValue cases also cover blanks inside digits, the &H prefix, a colon that ends a number,
 * and overlong texts that must clamp or stay finite.
 */
#include <cfloat>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/hextext.h"
#include "common/leadingvalue.h"
#include "common/numtext.h"

using namespace nubric;

TEST(NumText, BlankBeforeNonNegativeMinusBeforeNegative)
{
    EXPECT_EQ(numText(0), " 0");
    EXPECT_EQ(numText(5), " 5");
    EXPECT_EQ(numText(12544), " 12544");
    EXPECT_EQ(numText(-1), "-1");
}

TEST(HexText, UppercaseWithoutLeadingZeros)
{
    EXPECT_EQ(hexText(0), "0");
    EXPECT_EQ(hexText(10), "A");
    EXPECT_EQ(hexText(0x2001), "2001");
    EXPECT_EQ(hexText(0xBEEF), "BEEF");
    EXPECT_EQ(hexText(UINT64_MAX), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(hexText(0xA, 2), "0A");
    EXPECT_EQ(hexText(0x10A, 4), "010A");
    EXPECT_EQ(hexText(0x12C, 2), "12C");  // a width never cuts digits
}

TEST(LeadingValue, ReadsTheNumberAtTheStart)
{
    struct Case {
        const char* text;
        double value;
    };
    // The cases show that blanks inside the number are skipped (" 1 2 " gives 12) and that "&H"
    // starts hexadecimal. "e" is no exponent, so "1e5" gives 1, and "0x1F" stops at the x, giving
    // 0.
    const Case cases[] = {
        {"", 0},          {"abc", 0},      {"12", 12},      {"12abc", 12},   {" 1 2 ", 12},
        {"-7", -7},       {"+7", 7},       {"1.5", 1.5},    {".5", 0.5},     {"5.", 5},
        {"-.25x", -0.25}, {"-", 0},        {"&H1F", 31},    {"&Hff", 255},   {"& H 1 F", 31},
        {"&H", 0},        {"&HG1", 0},     {"&H2G", 2},     {"L7:", 0},      {"7:", 7},
        {"12:", 12},      {"1e5", 1},      {"0x1F", 0},     {"-0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leadingValue(c.text), c.value);
    }
}

TEST(LeadingValue, HugeTextsStayFiniteAndDefined)
{
    const std::string hundredDigits(100, '9');
    EXPECT_NEAR(leadingValue(hundredDigits) / 1e100, 1.0, 1e-9);
    // Four hundred nines overflow a double, so the expected value is DBL_MAX, not infinity. A
    // fraction below the smallest double reads as 0.
    EXPECT_EQ(leadingValue(std::string(400, '9')), DBL_MAX);
    EXPECT_EQ(leadingValue("-" + std::string(400, '9')), -DBL_MAX);
    EXPECT_EQ(leadingValue("0." + std::string(400, '0') + "1"), 0);
    EXPECT_TRUE(std::isfinite(leadingValue("&H" + std::string(20, 'F'))));
    EXPECT_TRUE(std::isfinite(leadingValue("&H" + std::string(5000, 'F'))));
}

// Negative halves go to the even neighbour too: -1.5 gives -2 and -0.5 gives 0. DBL_MAX is already
// whole and comes back unchanged.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(2.4), 2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
    EXPECT_EQ(roundHalfEven(-0.5), 0);
    EXPECT_EQ(roundHalfEven(DBL_MAX), DBL_MAX);
}

/*
 * Checks that timestampText writes seconds with three decimals and a dot even while a
 * comma-decimal locale is active. It rounds 61.0009 up to 61.001 and shows negative, NaN and
 * infinite times as 0.000.
 */
#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "common/timestamptext.h"
#include "support/commalanguage.h"

using namespace nubric;

TEST(TimestampText, ThreeDecimalsAfterADotInEveryLanguage)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0.000"},
        {12.345, "12.345"},
        {61.0009, "61.001"},
        {0.0004, "0.000"},
        {5, "5.000"},
        {86400.5, "86400.500"},
        {-0.5, "0.000"},
        {std::nan(""), "0.000"},
        {std::numeric_limits<double>::infinity(), "0.000"},
    };
    const test::CommaLanguage german;
    // The snprintf check runs only when the C library has the comma locale, and proves that the
    // locale really changes C formatting while the cases below run.
    if (german.inCLibrary()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        EXPECT_STREQ(buffer, "0,5");  // the language is in force
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(timestampText(c.seconds), c.text);
    }
}

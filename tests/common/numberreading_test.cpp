/*
 * Checks numberReadingNote, which explains where operandByte's value for a text differs from the
 * number the text plainly reads as. A table pairs texts with the exact note expected, or with none
 * where the plain decimal reading holds. A sweep over every whole number from -300 to 1100,
 * written plainly and with a leading zero, checks that a note appears exactly when plainDecimal
 * and operandByte disagree.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/numberreading.h"
#include "common/operandbyte.h"

using namespace nubric;

TEST(NumberReading, SaysWhatTheRuleMakesOfATextThatReadsOtherwise)
{
    struct Case {
        std::string text;
        const char* note;  // null: the plain decimal reading holds
    };
    // Per these notes, "1010" is read as binary, 10; "0x1F" as hexadecimal of its last two
    // characters, 31; and "-1" keeps its low eight bits, -1 + 256 = 255. "0001" gets no note
    // because its binary reading, 1, equals its decimal reading.
    const Case cases[] = {
        // decimal as it reads
        {"255", nullptr}, {"0", nullptr}, {"5", nullptr}, {" 12", nullptr}, {" 1", nullptr}, {"+5", nullptr},
        {"2.0", nullptr},
        // four characters or more that read the same as binary
        {"0001", nullptr}, {"0000", nullptr}, {"0.00", nullptr}, {" 001", nullptr},
        // binary
        {"1000", "1000 is read as binary: 8"},
        {"1010", "1010 is read as binary: 10"},
        {"11111111", "11111111 is read as binary: 255"},
        {"100000001", "100000001 is read as binary of its last eight characters: 1"},
        {" 100", " 100 is read as binary: 4 (a blank counts as 0)"},
        {"1,01", "1,01 is read as binary: 9 (a character that is not a digit counts as 0)"},
        {"2000", "2000 gives 0: four or more characters are read as binary, and 2 is not a binary digit"},
        {"0255", "0255 gives 0: four or more characters are read as binary, and 2 and 5 are not binary digits"},
        {"1234", "1234 gives 0: four or more characters are read as binary, and 2, 3 and 4 are not binary digits"},
        {"1000000009", "1000000009 gives 0: four or more characters are read as binary, the last eight of them, and "
                       "9 is not a binary digit"},
        {" 12 ", " 12  gives 0: four or more characters are read as binary, and 2 is not a binary digit"},
        // the low eight bits, and rounding
        {"300", "300 gives 44: only its low eight bits count (300 - 256)"},
        {"256", "256 gives 0: only its low eight bits count (256 - 256)"},
        {"999", "999 gives 231: only its low eight bits count (999 - 768)"},
        {"-1", "-1 gives 255: only its low eight bits count (-1 + 256)"},
        {"1.5", "1.5 gives 2: a number is rounded to a whole one, a half to the even neighbour"},
        {"2.5", "2.5 gives 2: a number is rounded to a whole one, a half to the even neighbour"},
        {"-.5", "-.5 gives 0: a number is rounded to a whole one, a half to the even neighbour"},
        {"-1.", "-1. gives 255: only its low eight bits count (-1 + 256)"},
        // what is no number as it stands
        {"", "Nothing typed gives 0"},
        {"  ", "Nothing typed gives 0"},
        {"1 2", "1 2 gives 12: blanks are skipped and only the number at its start counts"},
        {"1-", "1- gives 1: blanks are skipped and only the number at its start counts"},
        // letters: hexadecimal of the last two characters
        {"FF", "FF is read as hexadecimal: 255"},
        {"A", "A is read as hexadecimal: 10"},
        {"0x1F", "0x1F is read as hexadecimal of its last two characters, 1F: 31"},
        {"0x100", "0x100 is read as hexadecimal of its last two characters, 00: 0"},
        {"12G", "12G is read as hexadecimal of its last two characters, 2G: 2"},
        {"1 F", "1 F is read as hexadecimal of its last two characters,  F: 15"},
        {"x", "x gives 0: with a letter in it, a text is read as hexadecimal, which begins with no hexadecimal "
              "digit"},
        {"Name", "Name gives 0: with a letter in it, a text is read as hexadecimal of its last two characters, me, "
                 "which begin with no hexadecimal digit"},
        {"x00000001", "x00000001 is read as binary of its last eight characters: 1"},
        // quoted safely and briefly
        {"1\t00", "1?00 is read as binary: 8 (a character that is not a digit counts as 0)"},
        {std::string(30, '1'), "1111111111...1111111111 is read as binary of its last eight characters: 255"},
    };
    for (const Case& c : cases) {
        // The trace shows operandByte's value beside the text, so a wrong note can be compared
        // with the value it is meant to explain.
        SCOPED_TRACE("text \"" + c.text + "\", value " + std::to_string(operandByte(c.text)));
        const std::optional<std::string> note = numberReadingNote(c.text);
        if (c.note == nullptr)
            EXPECT_EQ(note, std::nullopt);
        else
            EXPECT_EQ(note, std::optional<std::string>(c.note));
    }
}

TEST(NumberReading, SaysNothingExactlyWhenTheTextReadsAsItsValue)
{
    // Every short decimal text, and the binary-looking ones: a note whenever
    // the value is not the number the text reads as, and only then.
    for (int number = -300; number <= 1100; ++number) {
        const std::string decimal = std::to_string(number);
        // Each number is tried as written and with a zero before its digits, so 255 also gives
        // "0255". Four characters are read as binary, which makes that 0 and calls for a note,
        // while 5 also gives "05", which still reads as 5.
        for (const std::string& text : {decimal, number < 0 ? "-0" + decimal.substr(1) : "0" + decimal}) {
            SCOPED_TRACE(text);
            const std::optional<double> plain = plainDecimal(text);
            // Every text built here is a plain decimal, so a missing reading stops the case before
            // the next line uses the empty optional.
            ASSERT_TRUE(plain);
            // A note must appear exactly when the byte differs from the plain value. That covers
            // negatives, values from 256 up, and padded texts that fall to the binary rule.
            EXPECT_EQ(numberReadingNote(text).has_value(), *plain != operandByte(text));
        }
    }
}

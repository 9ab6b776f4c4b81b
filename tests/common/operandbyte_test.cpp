/*
 * Checks operandByte, which turns any text into a value from 0 to 255. A table of texts covers its
 * decimal, binary and hexadecimal readings and the characters that switch between them, and a set
 * of long or odd texts must still land in that range.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/operandbyte.h"

using namespace nubric;

TEST(OperandByte, ReadsDecimalBinaryAndHexadecimal)
{
    struct Case {
        const char* text;
        int value;
    };
    // For example, "-99" keeps its low eight bits, -99 + 256 = 157. "zzzzzzzzzzzA1" is read by its
    // last two characters, A1, giving 161.
    const Case cases[] = {
        {"255", 255},       {"256", 0},    {"999", 231},   {"", 0},
        {"1010", 10},       {"1000", 8},   {"11111111", 255}, {"100000001", 1},
        {"2000", 0},        {"FF", 255},   {"0x1F", 31},   {"A", 10},
        {"12G", 2},         {"1 F", 15},   {"5", 5},       {"0", 0},
        // characters below "0" keep the decimal rule; halves round to even
        {"-1", 255},        {"1.5", 2},    {"2.5", 2},     {" 12", 12},
        {" 1", 1},          {"-99", 157},  {".", 0},
        // ...and add a zero bit in the binary rule
        {" 100", 4},        {"1,01", 9},
        // high characters: letters, punctuation above "9", bytes above 127
        {"x", 0},           {"1:", 1},     {"ff", 255},    {"\xB5", 0},
        {"12\xB5", 2},      {"zzzzzzzzzzzA1", 161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(operandByte(c.text), c.value);
    }
}

TEST(OperandByte, AnyTextGivesAByte)
{
    // Overlong digit runs, a thousand high bytes, NUL bytes and a very long negative number must
    // each still give a value from 0 to 255.
    const std::string texts[] = {
        std::string(100, '9'), std::string(100, '1'), "&H" + std::string(20, 'F'),
        std::string(1000, '\xFF'), std::string("\0\0\0\0", 4), "-" + std::string(3000, '9'),
    };
    for (const std::string& text : texts) {
        const int value = operandByte(text);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 255);
    }
}

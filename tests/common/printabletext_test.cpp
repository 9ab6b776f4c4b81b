/*
 * Checks printableText, which turns raw text into one displayable string. Printable UTF-8 passes
 * through unchanged. Control characters, and bytes that do not form valid UTF-8, become backslash
 * escapes. Output longer than a character limit is cut, with "..." at the end.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/printabletext.h"

using namespace nubric;

TEST(PrintableText, ControlCharactersAndBrokenBytesAreEscaped)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain path", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"UTF-8 stays", "/dev/serial/by-id/usb-Gr\xC3\xBC\xC3\x9F" "e", "/dev/serial/by-id/usb-Gr\xC3\xBC\xC3\x9F" "e"},
        {"line ends and tab", "a\r\nb\tc", "a\\x0D\\x0Ab\\x09c"},
        {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
        {"escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"C1 control", "a\xC2\x85z", "a\\x85z"},
        {"right-to-left override", "ab\xE2\x80\xAE" "cd", "ab\\u202Ecd"},
        {"lone continuation byte", "a\x80z", "a\\x80z"},
        {"Latin-1 byte", "COM\xE9", "COM\\xE9"},
        {"cut sequence", "a\xE2\x82", "a\\xE2\\x82"},
        {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableText(c.text), c.shown);
    }
}

TEST(PrintableText, LongTextsAreCutAtACharacter)
{
    EXPECT_EQ(printableText(std::string(kPrintableLimit, 'x')), std::string(kPrintableLimit, 'x'));
    // 5000 bytes exceed the default kPrintableLimit, so the result is kPrintableLimit - 3
    // characters plus the three dots: exactly kPrintableLimit long.
    EXPECT_EQ(printableText(std::string(5000, 'x')), std::string(kPrintableLimit - 3, 'x') + "...");
    // An escape counts as the characters it shows and is never split.
    EXPECT_EQ(printableText(std::string(10, '\x01'), 12), "\\x01\\x01...");
    // Three escapes fill the limit of 12 exactly, so no dots are added.
    EXPECT_EQ(printableText(std::string(3, '\x01'), 12), "\\x01\\x01\\x01");
    // Only whole 4-character escapes fit in the kPrintableLimit - 3 characters before the dots, so
    // the length rounds down to a multiple of 4 and then adds 3.
    EXPECT_EQ(printableText(std::string(kPrintableLimit, '\0')).size(), (kPrintableLimit - 3) / 4 * 4 + 3);
    // The limit counts characters, not bytes: six two-byte characters against a limit of 5 keep
    // two characters plus the three dots.
    EXPECT_EQ(printableText("\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", 5), "\xC3\xBC\xC3\xBC...");
    // A limit below 3 still yields the three dots alone, which is longer than the limit.
    EXPECT_EQ(printableText("abcdef", 2), "...");
}

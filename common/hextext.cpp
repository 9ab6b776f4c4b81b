/*
 * Formats unsigned numbers as uppercase hexadecimal text and reads single hexadecimal digits back.
 */
#include "common/hextext.h"

namespace nubric {

std::string hexText(std::uint64_t value, std::size_t width)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    // Width only pads: hexText(0xA, 3) builds "A" and then gives "00A", and a longer text is never
    // cut.
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace nubric

/*
 * Decodes the first UTF-8 sequence of a text. The lead byte sets the length and the payload bits,
 * each following byte must be a continuation byte, and the result is refused when overlong, beyond
 * U+10FFFF or a surrogate.
 */
#include "common/utf8sequence.h"

#include <cstdint>

namespace nubric {

std::optional<Utf8Sequence> decodeUtf8(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return Utf8Sequence{lead, 1};
    // Lead bytes 0x80 to 0xBF and 0xF8 and above match none of the patterns below and are refused.
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut short by the end of the text is refused.
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The smallest value rejects overlong forms: C0 80 decodes to 0, below 0x80, so it is refused.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return Utf8Sequence{value, length};
}

}  // namespace nubric

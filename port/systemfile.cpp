/*
 * Reads the first line of small system files and turns USB id text into numbers, giving empty text
 * or no id whenever a file is unreadable or its text is malformed.
 */
#include "port/systemfile.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace nubric {

std::string firstLineOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::optional<std::uint16_t> usbIdOf(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // An id must be all hexadecimal digits and fit in 16 bits: "04x3" leaves end short of the
    // text, and "10000" parses but exceeds 0xFFFF.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<std::uint16_t> usbIdIn(const std::filesystem::path& file)
{
    return usbIdOf(firstLineOf(file));
}

}  // namespace nubric

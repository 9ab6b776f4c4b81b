#include "common/boardnumbertext.h"

#include <array>
#include <charconv>

namespace nubric {

std::string boardNumberText(double value)
{
    // Room for the largest double in fixed notation; to_chars never asks the locale.
    std::array<char, 512> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc())
        return "?";
    return std::string(text.data(), end);
}

}  // namespace nubric

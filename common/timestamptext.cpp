#include "common/timestamptext.h"

#include <array>
#include <charconv>
#include <cmath>

namespace nubric {

namespace {

constexpr int kDecimals = 3;

}  // namespace

std::string timestampText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // to_chars never asks the locale: a "." in every language.
    std::array<char, 512> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed, kDecimals);
    if (error != std::errc())
        return "0.000";
    return std::string(text.data(), end);
}

}  // namespace nubric

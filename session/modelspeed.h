#pragma once

#include <array>
#include <string_view>

namespace nubric {

// How fast the board model's time goes against the clock on the wall.
enum class ModelSpeed {
    Real,     // a second of the board's time takes a second
    Ten,      // ten times as fast
    Hundred,  // a hundred times as fast
    Fastest,  // as fast as the computer runs it
};

inline constexpr std::array kModelSpeeds{ModelSpeed::Real, ModelSpeed::Ten, ModelSpeed::Hundred, ModelSpeed::Fastest};

// The board's seconds a second of the clock; 0 for Fastest, which follows no clock.
double speedFactor(ModelSpeed speed);
// As a person reads it, UTF-8: "1\u00D7", "10\u00D7", "100\u00D7", "As fast as it goes".
std::string_view speedName(ModelSpeed speed);

}  // namespace nubric

#pragma once

namespace nubric {

// One number the board printed: when it arrived (seconds since the terminal
// started) and its value.
struct Point {
    double time = 0;
    double value = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace nubric

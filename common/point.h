#pragma once

#include <cstdint>

namespace nubric {

// One number the board printed: when it arrived (seconds since the terminal
// started), its value, and the session it came in (each opening of the port
// is one): the curve breaks between sessions, not to join what did not follow.
struct Point {
    double time = 0;
    double value = 0;
    std::uint32_t session = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace nubric

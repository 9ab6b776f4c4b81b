#pragma once

#include <cstdint>

namespace nubric {

// One number the board printed: when it arrived (seconds since the terminal
// started), its value, the session it came in (each opening of the port
// is one): the curve breaks between sessions, not to join what did not follow;
// and which of the values the board prints in turn it is (0 the first).
// The series sits in what would be padding: a point stays 24 bytes.
struct Point {
    double time = 0;
    double value = 0;
    std::uint32_t session = 0;
    std::uint8_t series = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

static_assert(sizeof(Point) == 24, "a million points are kept: no byte more each");

}  // namespace nubric

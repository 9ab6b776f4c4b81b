#pragma once

#include <cstdint>
#include <optional>

namespace nubric {

// Reads the numbers in what the board prints: its decimal digits, each number
// closed by byte 13. Other bytes are skipped, as the terminal box skips them;
// a 13 without digits before it closes no number.
class BoardNumbers {
public:
    static constexpr std::uint8_t kEndOfNumber = 13;

    // Takes the next received byte; the number it closes, if it closes one.
    // Digits beyond the largest double give the largest double.
    std::optional<double> take(std::uint8_t byte);
    // Forgets the digits of an unfinished number (its rest is lost with the port).
    void reset();

private:
    double m_value = 0;
    bool m_digits = false;
};

}  // namespace nubric

/*
 * Builds a decimal number one byte at a time and hands it back only when byte 13 ends a run that
 * held digits, then starts afresh.
 */
#include "link/boardnumbers.h"

#include <limits>

namespace nubric {

std::optional<double> BoardNumbers::take(std::uint8_t byte)
{
    if (byte >= '0' && byte <= '9') {
        constexpr double kLargest = std::numeric_limits<double>::max();
        const double digit = byte - '0';
        // Checked before it happens: an infinite value would spoil every range.
        m_value = m_value > (kLargest - digit) / 10 ? kLargest : m_value * 10 + digit;
        m_digits = true;
        return std::nullopt;
    }
    // Digits '4', '2' then 13 give 0*10+4 = 4, then 4*10+2 = 42, returned once.
    if (byte != kEndOfNumber || !m_digits)
        return std::nullopt;
    const double value = m_value;
    reset();
    return value;
}

void BoardNumbers::reset()
{
    m_value = 0;
    m_digits = false;
}

}  // namespace nubric

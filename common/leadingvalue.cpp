/*
 * Reads the number at the start of a text and rounds halves to even. leadingValue first drops
 * every blank. It then reads either "&H" with hexadecimal digits or a signed decimal prefix, so
 * the result is always a finite double.
 */
#include "common/leadingvalue.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "common/hextext.h"

namespace nubric {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Past this the next digit could overflow a double; the value only has to
// stay defined and huge, so accumulation stops there.
constexpr double kSaturation = DBL_MAX / 32;

}  // namespace

double leadingValue(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    // Blanks anywhere vanish, so "1 2" reads as 12.
    for (char c : text) {
        if (c != ' ')
            s.push_back(c);
    }

    // Only an uppercase "&H" starts hexadecimal; "&h" falls to the decimal reading, which gives 0.
    if (s.size() >= 2 && s[0] == '&' && s[1] == 'H') {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int digit = hexDigitValue(s[i]);
            if (digit < 0)
                break;
            // Past kSaturation, digits are still consumed but no longer added, so the value stays
            // finite.
            if (value < kSaturation)
                value = value * 16 + digit;
        }
        return value;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::string number;
    bool nonZeroInteger = false;
    while (i < s.size() && isDigit(s[i])) {
        nonZeroInteger = nonZeroInteger || s[i] != '0';
        number.push_back(s[i++]);
    }
    if (i < s.size() && s[i] == '.') {
        std::string fraction;
        ++i;
        while (i < s.size() && isDigit(s[i]))
            fraction.push_back(s[i++]);
        if (!fraction.empty())
            number += '.' + fraction;
    }
    if (number.empty())
        return 0;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    // A huge integer part gives DBL_MAX before the sign is applied; out of range with an all-zero
    // integer part can only be a fraction too small, hence 0.
    if (result.ec == std::errc::result_out_of_range)
        value = nonZeroInteger ? DBL_MAX : 0.0;  // too large, or too small to tell from 0
    else if (result.ec != std::errc())
        value = 0;
    if (value == 0)
        return 0;  // never -0
    return negative ? -value : value;
}

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1;
    // Exact halves go to whichever of floor and floor + 1 is even: 2.5 gives 2, 3.5 gives 4, and
    // -2.5 has floor -3, which is odd, so it gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace nubric

#include "common/operandbyte.h"

#include <cmath>
#include <string>

#include "common/leadingvalue.h"

namespace nubric {

namespace {

// Characters below "0" (blank, sign, point) are not high: such texts stay
// decimal or binary, so "-1" and " 12" read as numbers.
bool isHigh(char c) { return static_cast<unsigned char>(c) > '9'; }

bool hasHigh(std::string_view text)
{
    for (char c : text) {
        if (isHigh(c))
            return true;
    }
    return false;
}

int lowByte(double value)
{
    // Callers only pass values below a thousand in magnitude (at most three characters).
    const auto whole = static_cast<long long>(roundHalfEven(value));
    return static_cast<int>(((whole % 256) + 256) % 256);
}

int hexRule(std::string_view text)
{
    const std::string_view lastTwo = text.size() > 2 ? text.substr(text.size() - 2) : text;
    return lowByte(leadingValue("&H" + std::string(lastTwo)));
}

}  // namespace

int operandByte(std::string_view text)
{
    if (text.size() >= 4) {
        if (text.size() > 8)
            text = text.substr(text.size() - 8);
        int bits = 0;
        bool aboveOne = false;
        for (char c : text) {
            const bool digit = c >= '0' && c <= '9';
            bits = bits * 2 + (digit ? c - '0' : 0);
            aboveOne = aboveOne || static_cast<unsigned char>(c) > '1';
        }
        if (aboveOne)
            bits = 0;
        if (!hasHigh(text))
            return bits & 0xFF;
        return hexRule(text);
    }
    if (!hasHigh(text))
        return lowByte(leadingValue(text));
    return hexRule(text);
}

}  // namespace nubric

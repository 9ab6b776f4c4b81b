// operandByte and leadingValue on any text, held against the rules that define them
// rather than against their own code: decimal for one to three characters,
// binary for four to eight, the last two characters as hexadecimal once a
// character above "9" appears; leadingValue finite and equal to what the C
// library reads from the same leading number.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/hextext.h"
#include "common/leadingvalue.h"
#include "common/numtext.h"
#include "editor/labeltable.h"
#include "common/operandbyte.h"
#include "fuzz/check.h"

using namespace nubric;
using nubric::fuzz::Context;
using nubric::fuzz::shown;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHigh(char c) { return static_cast<unsigned char>(c) > '9'; }

int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool anyHigh(std::string_view text)
{
    for (const char c : text)
        if (isHigh(c))
            return true;
    return false;
}

// The last one or two characters read as hexadecimal digits, blanks skipped,
// up to the first other character.
int lastTwoAsHex(std::string_view text)
{
    const std::string_view last = text.substr(text.size() > 2 ? text.size() - 2 : 0);
    int value = 0;
    for (const char c : last) {
        if (c == ' ')
            continue;
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

// Four to eight characters (the last eight of a longer text) as bits: "1" is a
// one, characters below "0" are zeros, and any digit 2-9 makes the whole 0.
int asBinary(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        if (c >= '2' && c <= '9')
            return 0;
        value = (value * 2 + (c == '1' ? 1 : 0)) & 0xFF;
    }
    return value;
}

int lowByteOf(double whole)
{
    const auto n = static_cast<long long>(whole);
    return static_cast<int>(((n % 256) + 256) % 256);
}

void checkOperandByte(const std::string& text)
{
    const int value = operandByte(text);
    const auto context = [&] { return "operandByte(" + shown(text) + ") = " + std::to_string(value); };
    FUZZ_CHECK(value >= 0 && value <= 255, context());

    if (text.size() >= 4) {
        const std::string_view last8 = std::string_view(text).substr(text.size() > 8 ? text.size() - 8 : 0);
        const int expected = anyHigh(last8) ? lastTwoAsHex(last8) : asBinary(last8);
        FUZZ_CHECK(value == expected, context() + ", expected " + std::to_string(expected));
    } else if (anyHigh(text)) {
        FUZZ_CHECK(value == lastTwoAsHex(text), context());
    } else {
        const double rounded = roundHalfEven(leadingValue(text));
        FUZZ_CHECK(value == lowByteOf(rounded), context());
        bool allDigits = !text.empty();
        int plain = 0;
        for (const char c : text) {
            allDigits = allDigits && isDigit(c);
            plain = plain * 10 + (c - '0');
        }
        if (text.empty())
            FUZZ_CHECK(value == 0, context());
        else if (allDigits)
            FUZZ_CHECK(value == plain % 256, context());
    }
}

void checkRounding(double x, const Context& context)
{
    const double r = roundHalfEven(x);
    if (!std::isfinite(x)) {
        FUZZ_CHECK(std::isnan(x) ? std::isnan(r) : r == x, context());
        return;
    }
    FUZZ_CHECK(std::isfinite(r) && r == std::floor(r), context());
    const double distance = std::fabs(r - x);
    FUZZ_CHECK(distance <= 0.5, context());
    if (distance == 0.5)
        FUZZ_CHECK(std::fmod(r, 2.0) == 0, context());
}

void checkLeadingValue(const std::string& text)
{
    const double value = leadingValue(text);
    const auto context = [&] { return "leadingValue(" + shown(text) + ") = " + std::to_string(value); };
    FUZZ_CHECK(std::isfinite(value), context());
    checkRounding(value, context);
    const auto slot = LabelTable::slot(value);
    FUZZ_CHECK(!slot || *slot < static_cast<std::size_t>(LabelTable::kLabelCount), context());

    std::string s;
    for (const char c : text)
        if (c != ' ')
            s += c;

    if (s.starts_with("&H")) {
        std::size_t end = 2;
        while (end < s.size() && hexDigit(s[end]) >= 0)
            ++end;
        if (end == 2) {
            FUZZ_CHECK(value == 0, context());
            return;
        }
        const double library = std::strtod(("0x" + s.substr(2, end - 2)).c_str(), nullptr);
        const auto withLibrary = [&] { return context() + ", C library reads " + std::to_string(library); };
        // Exact while the digits fit the 53 bits of a double; beyond that close,
        // and far past any byte the callers keep, merely huge.
        if (library < 0x1p53)
            FUZZ_CHECK(value == library, withLibrary());
        else if (library < DBL_MAX / 64)
            FUZZ_CHECK(std::fabs(value - library) <= library * 1e-12, withLibrary());
        else
            FUZZ_CHECK(value > 1e300, withLibrary());
        return;
    }

    // The leading number by the rule: sign, digits, a point with digits.
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++];
    bool hasDigits = false;
    while (i < s.size() && isDigit(s[i])) {
        number += s[i++];
        hasDigits = true;
    }
    if (i + 1 < s.size() && s[i] == '.' && isDigit(s[i + 1])) {
        number += s[i++];
        while (i < s.size() && isDigit(s[i])) {
            number += s[i++];
            hasDigits = true;
        }
    }
    if (!hasDigits) {
        FUZZ_CHECK(value == 0, context());
        return;
    }
    const double library = std::strtod(number.c_str(), nullptr);
    if (std::isinf(library))
        FUZZ_CHECK(value == std::copysign(DBL_MAX, library), context());
    else if (library != 0 && std::fabs(library) < DBL_MIN)  // below the normal range
        FUZZ_CHECK(value == 0 || value == library, context());
    else
        FUZZ_CHECK(value == library, context() + ", C library reads " + std::to_string(library));
}

// Numbers as the tool prints them read back as the same numbers.
void checkPrinted(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);

    long long whole = 0;
    std::memcpy(&whole, &bits, sizeof whole);
    const std::string printed = numText(whole);
    FUZZ_CHECK(leadingValue(printed) == static_cast<double>(whole), "numText " + printed);

    const std::uint64_t small = bits & ((std::uint64_t{1} << 52) - 1);
    const std::string hex = "&H" + hexText(small);
    FUZZ_CHECK(leadingValue(hex) == static_cast<double>(small), "hexText " + hex);

    double any = 0;
    std::memcpy(&any, &bits, sizeof any);
    checkRounding(any, [&] { return "roundHalfEven of raw bits " + std::to_string(bits); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkOperandByte(text);
    checkLeadingValue(text);
    // Every short piece too: the rules change at four and at nine characters.
    for (std::size_t length = 1; length <= 9 && length < size; ++length)
        checkOperandByte(text.substr(size - length));
    checkPrinted(data, size);
    return 0;
}

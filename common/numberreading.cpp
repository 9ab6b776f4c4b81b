/*
 * Builds a one-line note that explains how a typed text became the byte operandByte gives for it.
 * There is no note when the text plainly says that number. numberReadingNote picks the rule from
 * the text's length and whether it holds a character above '9', then hands off to the binary,
 * hexadecimal or decimal note. Each of these quotes the text through quotedInNote.
 */
#include "common/numberreading.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/hextext.h"
#include "common/leadingvalue.h"
#include "common/operandbyte.h"

namespace nubric {

namespace {

// The rule reads four characters or more as binary, at most the last eight.
constexpr std::size_t kBinaryFrom = 4;
constexpr std::size_t kBinaryWidth = 8;
// Texts longer than kQuotedLimit are quoted as their first and last kQuotedEnd characters around
// "..."; a 30-character text shows characters 0–9 and 20–29.
constexpr std::size_t kQuotedLimit = 24;
constexpr std::size_t kQuotedEnd = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// What the rule calls a high character: a letter or anything else after "9".
bool isHigh(char c) { return static_cast<unsigned char>(c) > '9'; }

bool hasHigh(std::string_view text)
{
    for (const char c : text)
        if (isHigh(c))
            return true;
    return false;
}

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::string wholeText(double value)
{
    return std::to_string(static_cast<long long>(value));
}

// "2", "2 and 5", "2, 3 and 4".
std::string listed(const std::vector<char>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string binaryNote(std::string_view text, int value)
{
    const std::string quoted = quotedInNote(text);
    const bool lastEight = text.size() > kBinaryWidth;
    // Only the last eight characters are examined: "101000001" has nine, so "01000001" is read.
    const std::string_view read = lastEight ? text.substr(text.size() - kBinaryWidth) : text;
    std::vector<char> notBinary;
    bool nonDigit = false;
    bool onlyBlanks = true;
    for (const char c : read) {
        // Each digit above '1' is collected once, in order of first appearance. numberReadingNote
        // calls this only when there are no high characters, so these are digits 2 to 9.
        if (c > '1' && std::find(notBinary.begin(), notBinary.end(), c) == notBinary.end())
            notBinary.push_back(c);
        if (!isDigit(c)) {
            nonDigit = true;
            // onlyBlanks stays true only while every non-digit met is a blank; it chooses which
            // parenthesis the note gets.
            onlyBlanks = onlyBlanks && c == ' ';
        }
    }
    if (!notBinary.empty())
        return quoted + " gives 0: four or more characters are read as binary"
            + (lastEight ? ", the last eight of them, and " : ", and ") + listed(notBinary)
            + (notBinary.size() == 1 ? " is not a binary digit" : " are not binary digits");
    std::string note = quoted + " is read as binary" + (lastEight ? " of its last eight characters" : "") + ": "
        + std::to_string(value);
    if (nonDigit)
        note += onlyBlanks ? " (a blank counts as 0)" : " (a character that is not a digit counts as 0)";
    return note;
}

std::string hexadecimalNote(std::string_view text, int value)
{
    const std::string quoted = quotedInNote(text);
    const std::string_view lastTwo = text.size() > 2 ? text.substr(text.size() - 2) : text;
    std::string_view digits = lastTwo;
    // Leading blanks of the last two characters are skipped before asking whether they begin with
    // a hexadecimal digit, so " F" counts as beginning with F.
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    const bool beginsWithDigit = !digits.empty() && hexDigitValue(digits.front()) >= 0;
    const std::string whichPart = text.size() > 2 ? " of its last two characters, " + quotedInNote(lastTwo) : "";
    if (!beginsWithDigit)
        return quoted + " gives 0: with a letter in it, a text is read as hexadecimal" + whichPart
            + (text.size() > 2 ? ", which begin" : ", which begins") + " with no hexadecimal digit";
    return quoted + " is read as hexadecimal" + whichPart + ": " + std::to_string(value);
}

std::string decimalNote(std::string_view text, int value)
{
    const std::string quoted = quotedInNote(text);
    const std::optional<double> plain = plainDecimal(text);
    if (!plain) {
        if (trimmedBlanks(text).empty())
            return "Nothing typed gives 0";
        return quoted + " gives " + std::to_string(value)
            + ": blanks are skipped and only the number at its start counts";
    }
    const double rounded = roundHalfEven(*plain);
    const bool wasRounded = rounded != *plain;
    // wasRounded compares the text's value with its rounding, and cut compares the rounding with
    // the byte, so both can hold at once.
    const bool cut = rounded != value;
    std::string note = quoted + " gives " + std::to_string(value) + ": ";
    if (wasRounded && !cut)
        return note + "a number is rounded to a whole one, a half to the even neighbour";
    if (wasRounded)
        note += "it is rounded to " + wholeText(rounded) + ", and ";
    // The shift is printed with its sign as the operator and its size as a whole number, giving
    // "(rounded + shift)" or "(rounded - shift)".
    const double shift = static_cast<double>(value) - rounded;
    note += "only its low eight bits count (" + wholeText(rounded) + (shift > 0 ? " + " : " - ")
        + wholeText(std::fabs(shift)) + ")";
    return note;
}

}  // namespace

std::optional<double> plainDecimal(std::string_view text)
{
    // The whole trimmed text must be an optional sign, digits, and an optional point with digits,
    // with at least one digit in all: "1.", ".5" and "-3" pass, while "+" and "1 2" do not.
    const std::string_view number = trimmedBlanks(text);
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < number.size() && isDigit(number[i]); ++i)
        ++digits;
    if (i < number.size() && number[i] == '.') {
        ++i;
        for (; i < number.size() && isDigit(number[i]); ++i)
            ++digits;
    }
    if (digits == 0 || i != number.size())
        return std::nullopt;
    return leadingValue(number);
}

std::string quotedInNote(std::string_view text)
{
    std::string quoted;
    const auto add = [&quoted](std::string_view part) {
        for (const char c : part) {
            const auto byte = static_cast<unsigned char>(c);
            // Control bytes and DEL become '?' so the note stays one printable line; bytes from
            // 0x80 up pass unchanged.
            quoted += byte < 0x20 || byte == 0x7F ? '?' : c;
        }
    };
    if (text.size() <= kQuotedLimit) {
        add(text);
    } else {
        add(text.substr(0, kQuotedEnd));
        quoted += "...";
        add(text.substr(text.size() - kQuotedEnd));
    }
    return quoted;
}

std::optional<std::string> numberReadingNote(std::string_view text)
{
    const int value = operandByte(text);
    // No note when the whole text is a plain decimal number exactly equal to the byte.
    if (const std::optional<double> plain = plainDecimal(text); plain && *plain == value)
        return std::nullopt;
    // From four characters on, the choice looks only at the last eight: "XYZ101000001" has no high
    // character there and gets the binary note.
    if (text.size() >= kBinaryFrom) {
        const std::string_view read = text.size() > kBinaryWidth ? text.substr(text.size() - kBinaryWidth) : text;
        return hasHigh(read) ? hexadecimalNote(text, value) : binaryNote(text, value);
    }
    // Shorter texts with any high character get the hexadecimal note; all others get the decimal
    // one.
    return hasHigh(text) ? hexadecimalNote(text, value) : decimalNote(text, value);
}

}  // namespace nubric

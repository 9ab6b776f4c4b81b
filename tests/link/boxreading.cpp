/*
 * Turns the text the terminal wrote into the box back into entries and checks them against the
 * numbers the board printed. readShown walks the text byte by byte: it gathers digits until two
 * blanks close a number, and turns a bracketed run of digits and commas into a note of skipped
 * numbers. accountFor then walks those entries over the printed list with one cursor, which moves
 * by one for each shown number and by the count for each note.
 */
#include "boxreading.h"

#include <algorithm>

namespace nubric::test {

std::vector<ShownEntry> readShown(std::string_view written)
{
    std::vector<ShownEntry> entries;
    std::string digits;
    // Digits cut off before two blanks closed them are recorded with an ellipsis: "12\r\n" gives
    // "12…". When no digits are pending, nothing is added.
    const auto cutShort = [&] {
        if (!digits.empty())
            entries.push_back({digits + "…"});
        digits.clear();
    };
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (written.substr(i, 2) == "  ") {
            if (!digits.empty())
                entries.push_back({digits});
            digits.clear();
            ++i;
        } else if (written.substr(i, 2) == "\r\n") {
            cutShort();
            ++i;
        } else if (c == '[') {
            cutShort();
            const std::size_t end = written.find(']', i);
            ShownEntry note{{}, 0, true};
            for (std::size_t k = i + 1; k < std::min(end, written.size()); ++k) {
                if (written[k] >= '0' && written[k] <= '9')
                    note.skipped = note.skipped * 10 + static_cast<std::uint64_t>(written[k] - '0');
                else if (written[k] != ',')
                    break;
            }
            entries.push_back(note);
            // i is set onto ']' so the loop's ++i moves past it. When ']' is missing, i is set to
            // the end of the text and the loop stops.
            i = end == std::string_view::npos ? written.size() : end;
        } else {
            cutShort();
            entries.push_back({"?"});
        }
    }
    // Digits at the very end of the text are also cut short.
    cutShort();
    return entries;
}

std::string accountFor(const std::vector<std::string>& printed, const std::vector<ShownEntry>& shown,
                       bool complete)
{
    // next indexes the printed number the following entry must account for. It never passes
    // printed.size(), so the subtraction below cannot wrap.
    std::size_t next = 0;
    for (std::size_t e = 0; e < shown.size(); ++e) {
        const ShownEntry& entry = shown[e];
        const std::string where = "entry " + std::to_string(e) + ", number " + std::to_string(next) + ": ";
        if (entry.note) {
            // A note of zero, or one skipping more numbers than remain, fails. For example, with 5
            // printed and next at 3, a note of 3 fails.
            if (entry.skipped == 0 || entry.skipped > printed.size() - next)
                return where + "a note of " + std::to_string(entry.skipped) + " skipped";
            next += static_cast<std::size_t>(entry.skipped);
        } else if (next >= printed.size() || entry.number != printed[next]) {
            return where + "shown " + entry.number + ", printed "
                + (next < printed.size() ? printed[next] : std::string("nothing"));
        } else {
            ++next;
        }
    }
    // With 5 printed and next at 3, the result is "2 numbers neither shown nor skipped".
    if (complete && next != printed.size())
        return std::to_string(printed.size() - next) + " numbers neither shown nor skipped";
    return {};
}

}  // namespace nubric::test

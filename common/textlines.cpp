/*
 * Splits text into line views and trims blanks; every result views the caller's text, which must
 * outlive it. "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", an empty line and "b".
 */
#include "common/textlines.h"

namespace nubric {

std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // CR followed by LF is one line end, so it is skipped as a pair; the bound check keeps a
        // final lone CR from reading past the end.
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Text after the last line end is a line of its own.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string_view skipBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Only spaces are skipped; an all-space text gives an empty view.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace nubric

/*
 * Parses a download stream into its letter and the numbers after it, and refuses any shape the
 * board would not read.
 */
#include "support/downloadstream.h"

#include <string>

namespace nubric::test {

namespace {

constexpr std::size_t kMostDigits = 5;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<DownloadStream> readDownloadStream(std::string_view stream)
{
    DownloadStream read;
    if (stream.empty())
        return read;
    read.letter = stream[0];
    std::size_t i = 1;
    while (i < stream.size()) {
        if (stream[i] != ' ')
            return std::nullopt;
        const std::size_t start = ++i;
        while (i < stream.size() && isDigit(stream[i]))
            ++i;
        const std::size_t digits = i - start;
        // "R 007" is refused for its leading zero, "R 123456" for six digits, and "R  5" for a
        // blank followed by no digit; a lone "0" is accepted.
        if (digits == 0 || digits > kMostDigits || (stream[start] == '0' && digits > 1))
            return std::nullopt;
        read.numbers.push_back(std::stoll(std::string(stream.substr(start, digits))));
    }
    return read;
}

}  // namespace nubric::test

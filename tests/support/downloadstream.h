#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace nubric::test {

// A download stream read back: its letter, then the count and the code words.
struct DownloadStream {
    char letter = 0;
    std::vector<long long> numbers;
};

// Reads a stream as the board does: a letter, then numbers in decimal, each
// after one blank, without leading zeros and at most five digits. Nothing
// for a stream of any other shape; an empty stream gives an empty one.
std::optional<DownloadStream> readDownloadStream(std::string_view stream);

}  // namespace nubric::test

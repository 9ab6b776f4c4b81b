#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace nubric::test {

// One thing the box showed: a number (its digits, closed by the two blanks
// of byte 13) or a note of skipped numbers.
struct ShownEntry {
    std::string number;
    std::uint64_t skipped = 0;
    bool note = false;
};

// Reads back what the terminal wrote into the box. Anything that is neither
// a number, a note, blanks nor a line end comes back as a number "?"; digits
// not closed by blanks before a note or a line end come back with a "…".
std::vector<ShownEntry> readShown(std::string_view written);

// Whether the entries account for the numbers the board printed, in order:
// each shown number is the next one printed, and each note skips as many.
// Empty when they do, else where they part. With complete, every number
// printed must be accounted for.
std::string accountFor(const std::vector<std::string>& printed, const std::vector<ShownEntry>& shown,
                       bool complete);

}  // namespace nubric::test

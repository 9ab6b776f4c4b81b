#pragma once

#include <string>
#include <vector>

namespace nubric::test {

// What saving a program and opening it again into a fresh editor gives.
struct Reopened {
    std::vector<std::string> lines;
};

// Each line as Open gives it back: the "A = " line without its LF CR, and
// lines of blanks only (a placeholder, the empty start-up line) gone. Every
// other line comes back as it was, the jumps' address bytes included: the
// lines alone make them.
Reopened reopened(const std::vector<std::string>& lines);

}  // namespace nubric::test

#pragma once

#include <string>
#include <vector>

namespace nubric::test {

// What saving a program and opening it again into a fresh editor gives.
struct Reopened {
    std::vector<std::string> lines;
    // Jumps to labels that no line defines: the editor that made them may
    // remember such a label's address, a fresh one reads 00.
    bool staleJumps = false;
};

// Each line as Open gives it back: the "A = " line without its LF CR, lines
// of blanks only (a placeholder, the empty start-up line) gone, and the
// address byte of a jump to a label the program does not define 00.
Reopened reopened(const std::vector<std::string>& lines);

}  // namespace nubric::test

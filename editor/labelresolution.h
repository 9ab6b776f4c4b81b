#pragma once

#include <cstddef>
#include <optional>

#include "editor/labeltable.h"
#include "editor/programlist.h"

namespace nubric {

// Highest address the operand byte of a jump can carry.
constexpr long long kMaxJumpAddress = 255;

// The labels the lines define, each at the number of instruction lines before
// its label line (the later line wins where two carry one number), with the
// address byte of every jump line rewritten to match. The lines alone decide:
// a jump to a label no line defines gets address 0, whatever the program
// held before, so one program gives one set of code words however it was made.
LabelTable resolveLabels(ProgramList& list);

// A jump whose target lies beyond the reach of its operand byte.
struct FarJump {
    std::size_t line = 0;     // index in the list
    long long label = 0;      // label number
    long long address = 0;    // target address, above 255
};

// The first jump line whose target address is above 255, if any.
std::optional<FarJump> findFarJump(const ProgramList& list, const LabelTable& labels);

}  // namespace nubric

#pragma once

#include <cstddef>
#include <optional>

#include "editor/labeltable.h"
#include "editor/programlist.h"

namespace nubric {

// Highest address the operand byte of a jump can carry.
constexpr long long kMaxJumpAddress = 255;

// Recomputes every label's address from the list (the number of instruction
// lines before its label line) and rewrites the address byte of every jump line.
void resolveLabels(ProgramList& list, LabelTable& labels);

// A jump whose target lies beyond the reach of its operand byte.
struct FarJump {
    std::size_t line = 0;     // index in the list
    long long label = 0;      // label number
    long long address = 0;    // target address, above 255
};

// The first jump line whose target address is above 255, if any.
std::optional<FarJump> findFarJump(const ProgramList& list, const LabelTable& labels);

}  // namespace nubric

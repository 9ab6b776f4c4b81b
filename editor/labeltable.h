#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace nubric {

// Instruction address of every label number 0-90. An entry never assigned
// counts as 0, and so does any label number outside 0-90: nothing ever
// indexes outside the table.
class LabelTable {
public:
    static constexpr int kLabelCount = 91;

    // Slot of a label number (rounded half to even), or nothing outside 0-90.
    static std::optional<std::size_t> slot(double labelNumber);

    long long address(double labelNumber) const;
    // Ignored for label numbers outside 0-90.
    void setAddress(double labelNumber, long long address);

    bool operator==(const LabelTable&) const = default;

private:
    std::array<long long, kLabelCount> m_address{};
};

}  // namespace nubric

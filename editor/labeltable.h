#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>

namespace nubric {

// Instruction address of every label number 0-90 that a label line of the
// program defines. A label no line defines has address 0, and so has any
// label number outside 0-90: nothing ever indexes outside the table.
class LabelTable {
public:
    static constexpr int kLabelCount = 91;

    // Slot of a label number (rounded half to even), or nothing outside 0-90.
    static std::optional<std::size_t> slot(double labelNumber);

    long long address(double labelNumber) const;
    // Whether a label line defines that number.
    bool defines(double labelNumber) const;
    // The numbers label lines define, by slot.
    const std::bitset<kLabelCount>& defined() const { return m_defined; }
    // The label is defined at that address; ignored for label numbers outside 0-90.
    void define(double labelNumber, long long address);

    bool operator==(const LabelTable&) const = default;

private:
    std::array<long long, kLabelCount> m_address{};
    std::bitset<kLabelCount> m_defined;
};

}  // namespace nubric

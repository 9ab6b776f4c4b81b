/*
 * Maps label numbers to slots 0-90 of fixed arrays, which address, defines and define read or
 * write.
 */
#include "editor/labeltable.h"

#include "common/leadingvalue.h"

namespace nubric {

std::optional<std::size_t> LabelTable::slot(double labelNumber)
{
    const double rounded = roundHalfEven(labelNumber);
    // Rounding is half to even: 90.5 gives slot 90, 90.6 rounds to 91 and gives nothing, and -0.4
    // gives slot 0.
    if (!(rounded >= 0 && rounded < kLabelCount))  // also false for NaN
        return std::nullopt;
    return static_cast<std::size_t>(rounded);
}

long long LabelTable::address(double labelNumber) const
{
    const auto index = slot(labelNumber);
    return index ? m_address[*index] : 0;
}

bool LabelTable::defines(double labelNumber) const
{
    const auto index = slot(labelNumber);
    return index && m_defined.test(*index);
}

void LabelTable::define(double labelNumber, long long address)
{
    if (const auto index = slot(labelNumber)) {
        m_address[*index] = address;
        m_defined.set(*index);
    }
}

}  // namespace nubric

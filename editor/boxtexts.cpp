/*
 * Holds the seven box texts in an array indexed by the Box value minus one. Each text starts from
 * a fixed start text, and every accessor checks for Box::None before indexing.
 */
#include "editor/boxtexts.h"

namespace nubric {

namespace {

constexpr std::array<std::string_view, BoxTexts::kCount> kStartTexts{
    "1", "255", "1", "100", "0", "1", "Name"};

// Box::None has no slot; the others follow it in order.
std::size_t slotOf(Box box)
{
    // Registers maps to 0 and Remark to 6; Box::None would wrap to a huge size_t, so callers test
    // for it first.
    return static_cast<std::size_t>(box) - 1;
}

}  // namespace

BoxTexts::BoxTexts()
{
    for (std::size_t i = 0; i < kCount; ++i)
        m_texts[i] = std::string(kStartTexts[i]);
}

std::string_view BoxTexts::startText(Box box)
{
    return box == Box::None ? std::string_view() : kStartTexts[slotOf(box)];
}

const std::string& BoxTexts::operator[](Box box) const
{
    // A static empty string lets None be returned by reference like the real slots.
    static const std::string kNone;
    return box == Box::None ? kNone : m_texts[slotOf(box)];
}

void BoxTexts::set(Box box, std::string text)
{
    if (box != Box::None)
        m_texts[slotOf(box)] = std::move(text);
}

}  // namespace nubric

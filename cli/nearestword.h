#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace nubric {

// The word of the known ones a mistyped word most likely meant: the one that
// needs the fewest letters added, dropped, changed or two side by side
// swapped ("rn" for run, "lsit" for list), and only where those are few
// beside the word's length, so that a word meant as something else ("send")
// is given no guess. The first of equally near ones.
std::optional<std::string_view> nearestWord(std::string_view typed, std::span<const std::string_view> known);

}  // namespace nubric

/*
 * Finds the known word closest to a typed one by an edit distance that also counts a swap of
 * neighbours, and gives it only within a limit that grows with the typed word's length.
 */
#include "cli/nearestword.h"

#include <algorithm>
#include <vector>

namespace nubric {

namespace {

// Letters added, dropped, changed, or neighbours swapped, each counting one.
std::size_t editDistance(std::string_view from, std::string_view to)
{
    const std::size_t columns = to.size() + 1;
    // The table has from.size()+1 rows of to.size()+1 columns, kept flat; cell(i, j) is the
    // distance between the first i letters of from and the first j letters of to.
    std::vector<std::size_t> table((from.size() + 1) * columns);
    const auto cell = [&](std::size_t i, std::size_t j) -> std::size_t& { return table[i * columns + j]; };
    // Row and column zero: i letters become none by i drops, and none become j letters by j
    // additions.
    for (std::size_t i = 0; i <= from.size(); ++i)
        cell(i, 0) = i;
    for (std::size_t j = 0; j <= to.size(); ++j)
        cell(0, j) = j;
    for (std::size_t i = 1; i <= from.size(); ++i)
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t changed = from[i - 1] == to[j - 1] ? 0 : 1;
            cell(i, j) = std::min({cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + changed});
            // Two neighbours swapped count one, not two changes: "lsit" to "list" at i=3, j=3
            // takes cell(1, 1) + 1 = 1.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                cell(i, j) = std::min(cell(i, j), cell(i - 2, j - 2) + 1);
        }
    return cell(from.size(), to.size());
}

}  // namespace

std::optional<std::string_view> nearestWord(std::string_view typed, std::span<const std::string_view> known)
{
    // One slip in a short word, two in a longer one: more is another word.
    const std::size_t allowed = std::max<std::size_t>(1, (typed.size() + 2) / 3);
    std::optional<std::string_view> nearest;
    // best starts one past allowed, so only a word within allowed is kept, and the strict < keeps
    // the first of equally near ones; "lsit" gives allowed = max(1, 6/3) = 2.
    std::size_t best = allowed + 1;
    for (const std::string_view word : known)
        if (const std::size_t distance = editDistance(typed, word); distance < best) {
            best = distance;
            nearest = word;
        }
    return nearest;
}

}  // namespace nubric

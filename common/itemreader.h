#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nubric {

// Reads a text item by item: leading blanks of an item are skipped; an item
// ends at a comma or at the end of its line; an item that begins with a double
// quote runs to the next double quote on its line, quotes dropped; an empty
// line gives an empty item. Trailing blanks stay with the item.
class ItemReader {
public:
    explicit ItemReader(std::string_view text);

    // The next item, or nothing once the text is used up.
    std::optional<std::string> next();

private:
    std::vector<std::string_view> m_lines;
    std::size_t m_line = 0;
    std::size_t m_pos = 0;
};

}  // namespace nubric

#include "common/itemreader.h"

#include "common/textlines.h"

namespace nubric {

ItemReader::ItemReader(std::string_view text) : m_lines(textLines(text)) {}

std::optional<std::string> ItemReader::next()
{
    if (m_line >= m_lines.size())
        return std::nullopt;

    const std::string_view line = m_lines[m_line];
    std::size_t pos = m_pos;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;

    std::string item;
    std::size_t end = pos;
    if (pos < line.size() && line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        const std::size_t stop = close == std::string_view::npos ? line.size() : close;
        item = std::string(line.substr(pos + 1, stop - pos - 1));
        end = line.find(',', stop);  // text between the closing quote and the comma is dropped
    } else {
        end = line.find(',', pos);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        item = std::string(line.substr(pos, stop - pos));
    }

    if (end == std::string_view::npos) {
        ++m_line;
        m_pos = 0;
    } else {
        m_pos = end + 1;  // a comma at the end of a line leaves one empty item after it
    }
    return item;
}

}  // namespace nubric

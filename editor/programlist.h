#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nubric {

// The program as an ordered list of single-byte text lines, with at most one
// selected line. The kind of a line follows from its text, never stored.
class ProgramList {
public:
    std::size_t count() const { return m_lines.size(); }
    const std::string& line(std::size_t index) const { return m_lines.at(index); }
    const std::vector<std::string>& lines() const { return m_lines; }

    void setLine(std::size_t index, std::string text) { m_lines.at(index) = std::move(text); }
    void append(std::string text) { m_lines.push_back(std::move(text)); }
    // Replaces every line and drops the selection.
    void assign(std::vector<std::string> lines);
    // Index may equal the count (insert at the end).
    void insertAt(std::size_t index, std::string text);
    void removeAt(std::size_t index);
    // Removes every line and the selection.
    void clear();

    std::optional<std::size_t> selection() const { return m_selection; }
    // An index outside the list selects nothing.
    void select(std::optional<std::size_t> index);

private:
    std::vector<std::string> m_lines;
    std::optional<std::size_t> m_selection;
};

}  // namespace nubric

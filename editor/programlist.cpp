#include "editor/programlist.h"

#include <stdexcept>

namespace nubric {

void ProgramList::insertAt(std::size_t index, std::string text)
{
    if (index > m_lines.size())
        throw std::out_of_range("ProgramList::insertAt");
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void ProgramList::removeAt(std::size_t index)
{
    if (index >= m_lines.size())
        throw std::out_of_range("ProgramList::removeAt");
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
}

void ProgramList::clear()
{
    m_lines.clear();
    m_selection.reset();
}

void ProgramList::assign(std::vector<std::string> lines)
{
    m_lines = std::move(lines);
    m_selection.reset();
}

void ProgramList::select(std::optional<std::size_t> index)
{
    if (index && *index >= m_lines.size())
        index.reset();
    m_selection = index;
}

}  // namespace nubric

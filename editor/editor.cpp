#include "editor/editor.h"

#include "common/leadingvalue.h"
#include "common/numtext.h"
#include "editor/linebuilder.h"

namespace nubric {

namespace {

constexpr std::string_view kPlaceholder = "         ";  // nine blanks
constexpr long long kFirstLabel = 1;
constexpr long long kLastLabel = LabelTable::kLabelCount - 1;

}  // namespace

Editor::Editor()
{
    m_list.append("");
}

void Editor::storeLine(std::string newLine)
{
    const auto count = static_cast<long long>(m_list.count());
    if (const auto selected = m_list.selection()) {
        m_list.setLine(*selected, std::move(newLine));
        m_list.select(std::nullopt);
    } else if (m_writePos >= 0 && m_writePos < count) {
        m_list.setLine(static_cast<std::size_t>(m_writePos), std::move(newLine));
    } else {
        m_list.append(std::move(newLine));
    }
    m_writePos = static_cast<long long>(m_list.count());
    ++m_instrCount;
    resolveLabels(m_list, m_labels);
}

void Editor::insert()
{
    const auto selected = m_list.selection();
    if (!selected)
        return;
    m_list.insertAt(*selected, std::string(kPlaceholder));
    m_list.select(std::nullopt);
    m_writePos = static_cast<long long>(*selected);
}

void Editor::deleteLine()
{
    if (const auto selected = m_list.selection()) {
        const auto index = static_cast<long long>(*selected);
        m_list.removeAt(*selected);
        m_list.select(std::nullopt);
        if (index < m_writePos)
            --m_writePos;
        else if (index == m_writePos)
            m_writePos = static_cast<long long>(m_list.count());
    }
    resolveLabels(m_list, m_labels);
}

LabelBoxes Editor::newProgram()
{
    m_list.clear();
    m_writePos = 0;
    m_instrCount = 0;
    m_labelNo = 0;
    return {numText(0), numText(1)};
}

void Editor::instruction(const Command& command, std::string_view boxText)
{
    storeLine(instructionLine(command, boxText, m_labels));
}

std::optional<std::string> Editor::label(std::string_view text5)
{
    const double number = roundHalfEven(leadingValue(text5)) + 1;
    if (!(number >= kFirstLabel && number <= kLastLabel))
        return std::nullopt;
    m_labelNo = static_cast<long long>(number);
    m_labels.setAddress(static_cast<double>(m_labelNo), m_instrCount);
    storeLine(labelLine(m_labelNo));
    --m_instrCount;
    return std::to_string(m_labelNo);
}

void Editor::remark(std::string_view text7)
{
    storeLine(remarkLine(text7));
    --m_instrCount;
}

std::string Editor::load(std::vector<std::string> lines)
{
    m_list.clear();
    m_labelNo = 0;
    // Appending each line is what storing it into an emptied list does; the
    // labels only need resolving once, after the last.
    for (std::string& line : lines)
        m_list.append(std::move(line));
    m_writePos = static_cast<long long>(m_list.count());
    m_instrCount = static_cast<long long>(m_list.count());
    resolveLabels(m_list, m_labels);
    return numText(1);
}

}  // namespace nubric

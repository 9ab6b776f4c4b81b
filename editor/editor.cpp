#include "editor/editor.h"

#include "common/leadingvalue.h"
#include "common/numtext.h"
#include "editor/linebuilder.h"
#include "editor/programline.h"

namespace nubric {

namespace {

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

void Editor::click(const Command& command, BoxTexts& boxes)
{
    switch (command.kind) {
    case CommandKind::Label:
        label(boxes);
        break;
    case CommandKind::Remark:
        storeLine(remarkLine(boxes[command.box]));
        --m_instrCount;  // a remark takes no room on the board
        break;
    case CommandKind::Constant:
    case CommandKind::Jump:
    case CommandKind::Fixed:
        storeLine(instructionLine(command, boxes[command.box], m_labels));
        break;
    }
}

void Editor::label(BoxTexts& boxes)
{
    const double number = roundHalfEven(leadingValue(boxes[Box::Labels])) + 1;
    if (!(number >= kFirstLabel && number <= kLastLabel))
        return;
    m_labelNo = static_cast<long long>(number);
    // Two-digit labels keep this address; resolution settles the one-digit ones.
    m_labels.setAddress(static_cast<double>(m_labelNo), m_instrCount);
    storeLine(labelLine(m_labelNo));
    --m_instrCount;
    const std::string shown = std::to_string(m_labelNo);
    boxes.set(Box::Labels, shown);
    boxes.set(Box::Branches, shown);
}

void Editor::insert()
{
    const auto selected = m_list.selection();
    if (!selected)
        return;
    m_list.insertAt(*selected, std::string(kPlaceholderLine));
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

void Editor::newProgram(BoxTexts& boxes)
{
    m_list.clear();
    m_writePos = 0;
    m_instrCount = 0;
    m_labelNo = 0;
    boxes.set(Box::Labels, numText(0));
    boxes.set(Box::Branches, numText(1));
}

void Editor::load(std::vector<std::string> lines, BoxTexts& boxes)
{
    // Appending each line is what storing it into an emptied list does; the
    // labels only need resolving once, after the last.
    m_list.assign(std::move(lines));
    m_labelNo = 0;
    m_writePos = static_cast<long long>(m_list.count());
    m_instrCount = static_cast<long long>(m_list.count());
    resolveLabels(m_list, m_labels);
    boxes.set(Box::Labels, numText(1));
}

}  // namespace nubric

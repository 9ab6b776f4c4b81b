/*
 * Implements the editor's edits over its line list. Each edit runs inside edit(), which records as
 * one history step the list's line changes, the box texts set, and the editor state before and
 * after. Storing a line replaces the selected line, or else the line at the write position, or
 * else appends; it then moves the write position to the end and resolves the labels again. Undo
 * replays a step's line changes newest first and restores its before-state and old box texts. Redo
 * replays them in order and restores its after-state and new box texts.
 */
#include "editor/editor.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/leadingvalue.h"
#include "common/numtext.h"
#include "editor/linebuilder.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// Label L never makes label 0: numbers run from 1 to the table's last slot.
constexpr long long kFirstLabel = 1;
constexpr long long kLastLabel = LabelTable::kLabelCount - 1;

}  // namespace

Editor::Editor(std::size_t historyLimit) : m_history(historyLimit)
{
    // A new editor starts with one empty line, not an empty list.
    m_list.append("");
}

// Runs one change to the program and keeps it as a step of the history: the
// line changes as the list records them, the small state before and after,
// and the boxes set. A change that changed nothing is no step.
template <class Change>
void Editor::edit(Change&& change)
{
    // With a history limit of 0 nothing is recorded: the change runs, then forgetClean is called.
    if (m_history.limit() == 0) {
        change();
        m_history.forgetClean();
        return;
    }
    EditStep step;
    step.before = state();
    m_list.startRecording();
    m_recording = true;
    // Stops recording however the change ends.
    struct Stop {
        Editor& editor;
        ~Stop()
        {
            editor.m_recording = false;
            editor.m_boxChanges.clear();
            (void)editor.m_list.stopRecording();
        }
    } stop{*this};
    change();
    step.lines = m_list.stopRecording();
    // Moving the box changes out leaves an empty list for Stop to clear.
    step.boxes = std::exchange(m_boxChanges, {});
    step.after = state();
    // An edit such as deleteLine with nothing selected still runs inside edit; changesProgram
    // decides whether it becomes a step.
    if (step.changesProgram())
        m_history.push(std::move(step));
}

EditorState Editor::state() const
{
    return {m_writePos, m_instrCount, m_labelNo, m_labels, m_list.selection()};
}

void Editor::restore(const EditorState& state)
{
    m_writePos = state.writePos;
    m_instrCount = state.instrCount;
    m_labelNo = state.labelNo;
    m_labels = state.labels;
    m_list.select(state.selection);
}

void Editor::setBox(BoxTexts& boxes, Box box, std::string text)
{
    // Only an actual difference is recorded, with old and new text, so undo can set the old text
    // and redo the new.
    if (m_recording && boxes[box] != text)
        m_boxChanges.push_back({box, boxes[box], text});
    boxes.set(box, std::move(text));
}

bool Editor::undo(BoxTexts& boxes)
{
    if (!m_history.canUndo())
        return false;
    EditStep& step = m_history.stepBack();
    // Line changes are replayed newest first, so each one meets the list as it stood just after
    // that change.
    for (auto change = step.lines.rbegin(); change != step.lines.rend(); ++change)
        m_list.apply(*change);
    // State is restored after the lines, so the selection it sets indexes the restored list.
    restore(step.before);
    for (auto box = step.boxes.rbegin(); box != step.boxes.rend(); ++box)
        boxes.set(box->box, box->before);
    return true;
}

bool Editor::redo(BoxTexts& boxes)
{
    if (!m_history.canRedo())
        return false;
    EditStep& step = m_history.stepForward();
    for (LineChange& change : step.lines)
        m_list.apply(change);
    restore(step.after);
    for (const BoxChange& box : step.boxes)
        boxes.set(box.box, box.after);
    return true;
}

void Editor::storeLine(std::string newLine)
{
    edit([&] { store(std::move(newLine)); });
}

void Editor::store(std::string newLine)
{
    if (const auto replaced = replacedIndex()) {
        m_list.setLine(*replaced, std::move(newLine));
        m_list.select(std::nullopt);
    } else {
        m_list.append(std::move(newLine));
    }
    // After replacing a middle line the write position still jumps to the end, so the next store
    // appends unless a line is selected or insert moves it.
    m_writePos = static_cast<long long>(m_list.count());
    ++m_instrCount;
    // Labels are resolved after every store, since the stored line may be a label line.
    m_labels = resolveLabels(m_list);
}

std::optional<std::size_t> Editor::replacedIndex() const
{
    if (const auto selected = m_list.selection())
        return selected;
    if (m_writePos >= 0 && m_writePos < static_cast<long long>(m_list.count()))
        return static_cast<std::size_t>(m_writePos);
    return std::nullopt;
}

std::optional<std::string> Editor::click(const Command& command, BoxTexts& boxes)
{
    std::optional<std::string> refusal;
    edit([&] {
        switch (command.kind) {
        case CommandKind::Label:
            refusal = label(boxes);
            break;
        case CommandKind::Remark:
            store(remarkLine(boxes[command.box]));
            // store counted the remark, so the count is taken back.
            --m_instrCount;  // a remark takes no room on the board
            break;
        case CommandKind::Constant:
        case CommandKind::Jump:
        case CommandKind::Fixed:
            // Jump lines are built from the label table resolved by the previous store.
            store(instructionLine(command, boxes[command.box], m_labels));
            break;
        }
    });
    return refusal;
}

std::optional<std::string> Editor::label(BoxTexts& boxes)
{
    // Example: box "4.5" rounds half-even to 4 and asks for 5; box "-1" asks for 0 and is refused.
    const double asked = roundHalfEven(leadingValue(boxes[Box::Labels])) + 1;
    const std::string last = std::to_string(kLastLabel);
    if (asked < kFirstLabel)
        return "Label L made no label: it takes the first free number above the one in the label box "
               "(Text5), and labels are numbered from "
            + std::to_string(kFirstLabel) + " to " + last + ". Type 0 or more into Text5.";
    if (asked > kLastLabel)
        return "Label L made no label: label numbers end at " + last
            + ", and the label box (Text5) holds " + last
            + " or more. Type a lower number into Text5: Label L takes the first free number above it.";

    // A second label line with a number would move every jump to it.
    std::array<bool, LabelTable::kLabelCount> taken{};
    // The line about to be replaced does not count as taken, so a label line relabelled in place
    // can keep its own number.
    const auto replaced = replacedIndex();
    for (std::size_t i = 0; i < m_list.count(); ++i) {
        if (i != replaced)
            if (const auto slot = definedLabel(m_list.line(i)))
                taken[*slot] = true;
    }
    auto number = static_cast<long long>(asked);
    // Example: asking for 5 with 5 and 6 taken gives 7.
    while (number <= kLastLabel && taken[static_cast<std::size_t>(number)])
        ++number;
    if (number > kLastLabel) {
        // Separates a full table from one whose only free numbers lie below the one asked for.
        const bool anyFree = std::find(taken.begin() + kFirstLabel, taken.end(), false) != taken.end();
        if (!anyFree)
            return "Label L made no label: label lines carry every number from " + std::to_string(kFirstLabel)
                + " to " + last + " already, as many labels as a program can have.";
        return "Label L made no label: label lines carry every number from "
            + std::to_string(static_cast<long long>(asked)) + " to " + last
            + " already, and label numbers end at " + last
            + ". Type a lower number into the label box (Text5): Label L takes the first free number above it.";
    }

    m_labelNo = number;
    store(labelLine(m_labelNo));
    // As with remarks, label lines take no room on the board.
    --m_instrCount;
    const std::string shown = std::to_string(m_labelNo);
    // Both label boxes show the new number, so the next jump button targets it.
    setBox(boxes, Box::Labels, shown);
    setBox(boxes, Box::Branches, shown);
    return std::nullopt;
}

void Editor::insert()
{
    const auto selected = m_list.selection();
    // With nothing selected this returns before edit, so no history step is made.
    if (!selected)
        return;
    edit([&] {
        m_list.insertAt(*selected, std::string(kPlaceholderLine));
        m_list.select(std::nullopt);
        // The write position points at the placeholder, so the next click replaces it.
        m_writePos = static_cast<long long>(*selected);
    });
}

void Editor::deleteLine()
{
    edit([&] {
        if (const auto selected = m_list.selection()) {
            const auto index = static_cast<long long>(*selected);
            m_list.removeAt(*selected);
            m_list.select(std::nullopt);
            if (index < m_writePos)
                --m_writePos;
            else if (index == m_writePos)
                m_writePos = static_cast<long long>(m_list.count());
        }
        // Labels are resolved again even when nothing was selected.
        m_labels = resolveLabels(m_list);
    });
}

void Editor::newProgram(BoxTexts& boxes)
{
    edit([&] {
        // Unlike construction, this leaves the list with no lines at all.
        m_list.clear();
        m_writePos = 0;
        m_instrCount = 0;
        m_labelNo = 0;
        m_labels = LabelTable{};
        // With the label box at 0, the next Label L makes label 1.
        setBox(boxes, Box::Labels, numText(0));
        setBox(boxes, Box::Branches, numText(1));
    });
}

void Editor::load(std::vector<std::string> lines, BoxTexts& boxes)
{
    edit([&] {
        // Appending each line is what storing it into an emptied list does;
        // the labels only need resolving once, after the last.
        m_list.assign(std::move(lines));
        m_labelNo = 0;
        m_writePos = static_cast<long long>(m_list.count());
        // Every loaded line is counted, including label and remark lines.
        m_instrCount = static_cast<long long>(m_list.count());
        m_labels = resolveLabels(m_list);
        // Only the Labels box is set; the Branches box keeps its text.
        setBox(boxes, Box::Labels, numText(1));
    });
}

}  // namespace nubric

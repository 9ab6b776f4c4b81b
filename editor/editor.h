#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/boxtexts.h"
#include "editor/commandtable.h"
#include "editor/labelresolution.h"
#include "editor/labeltable.h"
#include "editor/programlist.h"

namespace nubric {

// The program being written and its editing state: where the next line goes,
// the running instruction count, the last label made and the label table.
// Every store and delete re-resolves the jump addresses. The boxes a command
// reads, and the label boxes some commands set, are passed in by the caller.
class Editor {
public:
    // Start-up state: one empty line, nothing counted.
    Editor();

    const ProgramList& list() const { return m_list; }
    const LabelTable& labels() const { return m_labels; }
    long long writePos() const { return m_writePos; }
    long long instrCount() const { return m_instrCount; }
    long long labelNo() const { return m_labelNo; }

    std::optional<std::size_t> selection() const { return m_list.selection(); }
    // An index outside the list selects nothing.
    void select(std::optional<std::size_t> index) { m_list.select(index); }

    // A click on a command button: builds its line from the box it reads and
    // stores it. "Label L" makes the label numbered one above the number in
    // the Labels box and shows that number in both label boxes; it does
    // nothing when the number would fall outside 1-90.
    void click(const Command& command, BoxTexts& boxes);
    // Puts a placeholder line before the selected line; the next line stored
    // without a selection fills it. Nothing without a selection.
    void insert();
    // Removes the selected line (if any) and resolves the labels. WritePos
    // stays on the same slot, so a pending placeholder is still filled next.
    void deleteLine();
    // "New": empties the program; the label boxes show " 0" and " 1".
    void newProgram(BoxTexts& boxes);
    // Opening a file: replaces the program by the lines read, with the same
    // result as storing each one in turn into an emptied list; the Labels box
    // shows " 1".
    void load(std::vector<std::string> lines, BoxTexts& boxes);

    // Stores a line: over the selected line, else at WritePos (appending when
    // WritePos is the count or outside the list); then resolves the labels.
    void storeLine(std::string newLine);

    // A jump the download could not encode, if any.
    std::optional<FarJump> farJump() const { return findFarJump(m_list, m_labels); }

private:
    void label(BoxTexts& boxes);

    ProgramList m_list;
    LabelTable m_labels;
    long long m_writePos = 0;
    long long m_instrCount = 0;
    long long m_labelNo = 0;
};

}  // namespace nubric

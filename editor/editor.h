#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/commandtable.h"
#include "editor/labelresolution.h"
#include "editor/labeltable.h"
#include "editor/programlist.h"

namespace nubric {

// Texts of the two label number boxes after a command that resets them.
struct LabelBoxes {
    std::string text5;
    std::string text6;
};

// The program being written and its editing state: where the next line goes,
// the running instruction count, the last label made and the label table.
// Every store and delete re-resolves the jump addresses.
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

    // Stores a line: over the selected line, else at WritePos (appending when
    // WritePos is the count or outside the list); then resolves the labels.
    void storeLine(std::string newLine);
    // Puts a placeholder line before the selected line; the next line stored
    // without a selection fills it. Nothing without a selection.
    void insert();
    // Removes the selected line (if any) and resolves the labels. WritePos
    // stays on the same slot, so a pending placeholder is still filled next.
    void deleteLine();
    // Empties the program; returns the texts for the label number boxes.
    LabelBoxes newProgram();

    // Builds and stores the line of an instruction button; boxText is the text
    // of the box the command reads (ignored for fixed instructions).
    void instruction(const Command& command, std::string_view boxText);
    // The "Label L" button: makes the label numbered one above the number in
    // text5 and returns the text both label boxes then show. Does nothing and
    // returns nothing when that number would be outside 1-90.
    std::optional<std::string> label(std::string_view text5);
    // The "Rem" button.
    void remark(std::string_view text7);

    // Replaces the program by lines read from a file, with the same result as
    // storing each one in turn into an emptied list; returns the text for Text5.
    std::string load(std::vector<std::string> lines);

    // A jump the download could not encode, if any.
    std::optional<FarJump> farJump() const { return findFarJump(m_list, m_labels); }

private:
    ProgramList m_list;
    LabelTable m_labels;
    long long m_writePos = 0;
    long long m_instrCount = 0;
    long long m_labelNo = 0;
};

}  // namespace nubric

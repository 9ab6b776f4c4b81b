#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/boxtexts.h"
#include "editor/commandtable.h"
#include "editor/editstep.h"
#include "editor/history.h"
#include "editor/labelresolution.h"
#include "editor/labeltable.h"
#include "editor/linelistener.h"
#include "editor/programlist.h"

namespace nubric {

// The program being written and its editing state: where the next line goes,
// the running instruction count, the last label made and the label table.
// Every store and delete re-resolves the jump addresses. The boxes a command
// reads, and the label boxes some commands set, are passed in by the caller.
// Every change to the program is a step of its history, which undo and redo
// walk; selecting a line is not a change.
class Editor {
public:
    // Start-up state: one empty line, nothing counted, nothing to undo, not
    // modified. With a history limit of 0 nothing is recorded, and every
    // edit counts as a change.
    explicit Editor(std::size_t historyLimit = History::kDefaultLimit);

    const ProgramList& list() const { return m_list; }
    const LabelTable& labels() const { return m_labels; }
    long long writePos() const { return m_writePos; }
    long long instrCount() const { return m_instrCount; }
    long long labelNo() const { return m_labelNo; }

    // From now on the listener (null for none) is told of every change the
    // editor makes to the lines, on edits, undo and redo alike; a copy of the
    // editor tells nobody.
    void setLineListener(LineListener* listener) { m_list.setListener(listener); }

    std::optional<std::size_t> selection() const { return m_list.selection(); }
    // An index outside the list selects nothing.
    void select(std::optional<std::size_t> index) { m_list.select(index); }

    // A click on a command button: builds its line from the box it reads and
    // stores it. "Label L" makes the label with the first number above the
    // one in the Labels box that no other label line carries, and shows that
    // number in both label boxes, so that the jumps made next go to it. When
    // no such number is left up to 90 (or the box is below 0) it makes
    // nothing and gives the reason, in plain single-byte words.
    std::optional<std::string> click(const Command& command, BoxTexts& boxes);
    // Puts a placeholder line before the selected line; the next line stored
    // without a selection fills it. Nothing without a selection.
    void insert();
    // Removes the selected line (if any) and resolves the labels. WritePos
    // stays on the same slot, so a pending placeholder is still filled next.
    void deleteLine();
    // "New": empties the program, and with it every label; the label boxes
    // show " 0" and " 1".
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

    const History& history() const { return m_history; }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Takes back the last change: the lines, WritePos, the instruction count,
    // the label counter and table and the selection are as they were before
    // it, and the label boxes it set show their earlier texts again. False,
    // and nothing changes, when there is nothing to undo.
    bool undo(BoxTexts& boxes);
    // Makes the last change undone again: everything, and the boxes it set,
    // as right after it. False, and nothing changes, when there is none.
    bool redo(BoxTexts& boxes);

    // Whether the program differs from the one last saved or opened (at
    // start-up, from the start-up program). Undoing back to that one clears it.
    bool isModified() const { return !m_history.isClean(); }
    // The program as it stands is the one just saved or opened.
    void markSaved() { m_history.markClean(); }

private:
    template <class Change>
    void edit(Change&& change);
    EditorState state() const;
    void restore(const EditorState& state);
    // Sets a box the editor writes, keeping the change for undo.
    void setBox(BoxTexts& boxes, Box box, std::string text);
    void store(std::string newLine);
    // The index the next stored line replaces, if it replaces one.
    std::optional<std::size_t> replacedIndex() const;
    std::optional<std::string> label(BoxTexts& boxes);

    ProgramList m_list;
    LabelTable m_labels;
    long long m_writePos = 0;
    long long m_instrCount = 0;
    long long m_labelNo = 0;
    History m_history;
    bool m_recording = false;
    std::vector<BoxChange> m_boxChanges;  // of the step being recorded
};

}  // namespace nubric

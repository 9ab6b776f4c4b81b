#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/linechange.h"
#include "editor/linelistener.h"

namespace nubric {

// The program as an ordered list of single-byte text lines, with at most one
// selected line. The kind of a line follows from its text, never stored.
// While recording, it keeps every change to its lines so that the change can
// be taken back. A listener, if set, is told of every change to the lines.
class ProgramList {
public:
    std::size_t count() const { return m_lines.size(); }
    const std::string& line(std::size_t index) const { return m_lines.at(index); }
    const std::vector<std::string>& lines() const { return m_lines; }

    void setLine(std::size_t index, std::string text);
    void append(std::string text);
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

    // From now on every change to the lines is kept, as the change that takes it back.
    void startRecording();
    // The changes kept since startRecording, in the order they were made; keeps no more.
    std::vector<LineChange> stopRecording();
    // Makes a kept change and turns it into the change that takes this one
    // back: applying a recording's changes newest first gives the lines from
    // before it, applying them again oldest first the lines after it. Nothing
    // is kept meanwhile. A selection that falls outside the list is dropped.
    void apply(LineChange& change);

    // From now on the listener (null for none) is told of every change to the
    // lines, before and after it. A copy of the list starts with none.
    void setListener(LineListener* listener) { m_listener.listener = listener; }

private:
    // The listener belongs to this list alone: copies and moves leave it behind.
    struct ListenerSlot {
        LineListener* listener = nullptr;
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
    };

    void keep(LineChange change);
    // Makes the change between telling the listener of it.
    template <class Change>
    void tell(LineEvent event, Change&& change);

    std::vector<std::string> m_lines;
    std::optional<std::size_t> m_selection;
    bool m_recording = false;
    std::vector<LineChange> m_changes;
    ListenerSlot m_listener;
};

}  // namespace nubric

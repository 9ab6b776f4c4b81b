/*
 * Every change to the lines goes through tell, which wraps it between the listener's two calls.
 * While recording, each changing method also keeps the change that undoes it: an added line is
 * kept as a Remove, a removed line as an Insert holding its text, a set line as a Set holding the
 * old text, and a whole list as a Replace. apply makes such a change and turns it into its own
 * undo in place, so one list of changes can be applied back and forth. The selection is an index
 * checked against the count whenever the list can shrink.
 */
#include "editor/programlist.h"

#include <stdexcept>
#include <utility>

namespace nubric {

template <class Change>
void ProgramList::tell(LineEvent event, Change&& change)
{
    // Read once, so the same listener hears both calls even if linesChanging sets another.
    LineListener* const listener = m_listener.listener;
    if (listener != nullptr)
        listener->linesChanging(event);
    change();
    if (listener != nullptr)
        listener->linesChanged(event);
}

void ProgramList::setLine(std::size_t index, std::string text)
{
    // at throws for a bad index before the listener is told anything.
    std::string& slot = m_lines.at(index);
    tell({LineEvent::Kind::Set, index}, [&] {
        if (!m_recording) {
            slot = std::move(text);
            return;
        }
        // The replaced line moves into the record: no line is copied.
        slot.swap(text);
        // The old text is kept as a Set: applying it swaps the old text back in.
        keep({LineChange::Kind::Set, index, std::move(text), {}});
    });
}

void ProgramList::append(std::string text)
{
    // The new line's index is the old count: with three lines it is 3, and the kept Remove at 3
    // takes it back.
    tell({LineEvent::Kind::Insert, m_lines.size()}, [&] {
        m_lines.push_back(std::move(text));
        if (m_recording)
            keep({LineChange::Kind::Remove, m_lines.size() - 1, {}, {}});
    });
}

void ProgramList::insertAt(std::size_t index, std::string text)
{
    // The index is checked before tell, so a failed insert is never announced.
    if (index > m_lines.size())
        throw std::out_of_range("ProgramList::insertAt");
    tell({LineEvent::Kind::Insert, index}, [&] {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
        if (m_recording)
            keep({LineChange::Kind::Remove, index, {}, {}});
    });
}

void ProgramList::removeAt(std::size_t index)
{
    if (index >= m_lines.size())
        throw std::out_of_range("ProgramList::removeAt");
    tell({LineEvent::Kind::Remove, index}, [&] {
        // The line's text moves into the kept Insert before the erase, so undoing restores it at
        // the same index.
        if (m_recording)
            keep({LineChange::Kind::Insert, index, std::move(m_lines[index]), {}});
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

void ProgramList::clear()
{
    // An empty list sends no event and keeps no change; only the selection goes.
    if (m_lines.empty()) {
        m_selection.reset();
        return;
    }
    tell({LineEvent::Kind::ReplaceAll, 0}, [&] {
        if (m_recording)
            keep({LineChange::Kind::Replace, 0, {}, std::move(m_lines)});
        m_lines.clear();
        m_selection.reset();
    });
}

void ProgramList::assign(std::vector<std::string> lines)
{
    tell({LineEvent::Kind::ReplaceAll, 0}, [&] {
        if (m_recording)
            keep({LineChange::Kind::Replace, 0, {}, std::move(m_lines)});
        m_lines = std::move(lines);
        m_selection.reset();
    });
}

void ProgramList::select(std::optional<std::size_t> index)
{
    // An index past the end becomes no selection at all.
    if (index && *index >= m_lines.size())
        index.reset();
    m_selection = index;
}

void ProgramList::startRecording()
{
    // Changes kept but never fetched by stopRecording are dropped here.
    m_changes.clear();
    m_recording = true;
}

std::vector<LineChange> ProgramList::stopRecording()
{
    m_recording = false;
    // exchange leaves the record empty for the next recording.
    return std::exchange(m_changes, {});
}

void ProgramList::keep(LineChange change)
{
    m_changes.push_back(std::move(change));
}

void ProgramList::apply(LineChange& change)
{
    // Each case leaves in change what undoes it: Set and Replace by swapping, Insert and Remove by
    // trading kind and text.
    switch (change.kind) {
    case LineChange::Kind::Set:
        if (change.index >= m_lines.size())
            throw std::out_of_range("ProgramList::apply");
        tell({LineEvent::Kind::Set, change.index}, [&] { m_lines[change.index].swap(change.text); });
        break;
    case LineChange::Kind::Insert:
        if (change.index > m_lines.size())
            throw std::out_of_range("ProgramList::apply");
        tell({LineEvent::Kind::Insert, change.index}, [&] {
            m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(change.index), std::move(change.text));
        });
        // The text was moved into the list; clearing it makes the Remove hold no stale text.
        change.text.clear();
        change.kind = LineChange::Kind::Remove;
        break;
    case LineChange::Kind::Remove:
        if (change.index >= m_lines.size())
            throw std::out_of_range("ProgramList::apply");
        tell({LineEvent::Kind::Remove, change.index}, [&] {
            change.text = std::move(m_lines[change.index]);
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(change.index));
        });
        change.kind = LineChange::Kind::Insert;
        break;
    case LineChange::Kind::Replace:
        tell({LineEvent::Kind::ReplaceAll, 0}, [&] { m_lines.swap(change.lines); });
        break;
    }
    // Unlike assign, a selection still inside the list survives a Replace; only a Remove or
    // Replace that shrinks the list below it drops it.
    if (m_selection && *m_selection >= m_lines.size())
        m_selection.reset();
}

}  // namespace nubric

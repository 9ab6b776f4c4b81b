#include "editor/history.h"

#include <stdexcept>

namespace nubric {

void History::push(EditStep step)
{
    // The clean point goes with the undone steps it lay among.
    if (m_clean && *m_clean > m_index)
        m_clean.reset();
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_index), m_steps.end());
    m_steps.push_back(std::move(step));
    ++m_index;
    while (m_steps.size() > m_limit) {
        m_steps.pop_front();
        --m_index;
        // A clean point before the oldest step kept can no longer be reached.
        if (m_clean == std::size_t{0})
            m_clean.reset();
        else if (m_clean)
            --*m_clean;
    }
}

EditStep& History::stepBack()
{
    if (!canUndo())
        throw std::logic_error("History::stepBack: nothing to undo");
    return m_steps[--m_index];
}

EditStep& History::stepForward()
{
    if (!canRedo())
        throw std::logic_error("History::stepForward: nothing to redo");
    return m_steps[m_index++];
}

}  // namespace nubric

#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "editor/editstep.h"

namespace nubric {

// The steps that can be undone and redone, oldest first, with the point where
// the program was last saved or opened (its clean point). At most the limit
// of steps is kept: the oldest goes first.
class History {
public:
    static constexpr std::size_t kDefaultLimit = 1000;

    explicit History(std::size_t limit = kDefaultLimit) : m_limit(limit) {}

    std::size_t limit() const { return m_limit; }
    // Steps that undo, and then redo, can take.
    std::size_t undoCount() const { return m_index; }
    std::size_t redoCount() const { return m_steps.size() - m_index; }
    bool canUndo() const { return undoCount() > 0; }
    bool canRedo() const { return redoCount() > 0; }

    // Keeps a step just made. The steps undone before it can no longer be
    // redone; past the limit the oldest step goes.
    void push(EditStep step);
    // The step to undo, now counted as undone. Only when canUndo().
    EditStep& stepBack();
    // The step to redo, now counted as done again. Only when canRedo().
    EditStep& stepForward();

    // The program as it stands now is the one saved or opened.
    void markClean() { m_clean = m_index; }
    // No state the history can reach is the saved one.
    void forgetClean() { m_clean.reset(); }
    // Whether the program is at the clean point.
    bool isClean() const { return m_clean == m_index; }

private:
    std::size_t m_limit;
    std::deque<EditStep> m_steps;
    std::size_t m_index = 0;  // steps done; the ones after it are undone
    std::optional<std::size_t> m_clean = 0;
};

}  // namespace nubric

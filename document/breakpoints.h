#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <set>

#include "editor/linelistener.h"

namespace nubric {

class ProgramDocument;

// The lines of a program before which the board model pauses. A breakpoint
// belongs to its line: lines coming in or going above it move it along, its
// own line going (or turning into no instruction) takes it away, and another
// program put in place (New, Open) starts without any.
class Breakpoints final : public QObject, private LineListener {
    Q_OBJECT

public:
    // Follows the document from now on, as long as both are there.
    explicit Breakpoints(ProgramDocument& document, QObject* parent = nullptr);
    ~Breakpoints() override;

    // The lines (from 0) that carry one, in order.
    const std::set<std::size_t>& lines() const { return m_lines; }
    bool has(std::size_t line) const { return m_lines.contains(line); }
    // Whether a breakpoint may go on the line: an instruction line, which the board runs.
    bool allows(std::size_t line) const;
    // Sets or clears the line's breakpoint; false, changing nothing, when
    // one should go on a line that allows none.
    bool set(std::size_t line, bool on);
    void clear();

signals:
    // The lines that carry one changed: set, cleared, or moved by an edit
    // (announced once the edit is complete).
    void changed();

private:
    void linesChanging(const LineEvent& event) override;
    void linesChanged(const LineEvent& event) override;

    ProgramDocument& m_document;
    QPointer<ProgramDocument> m_following;  // null once the document is going
    std::set<std::size_t> m_lines;
    bool m_moved = false;  // by the edit under way
};

}  // namespace nubric

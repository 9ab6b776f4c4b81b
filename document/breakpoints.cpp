/*
 * Keeps the set of breakpoint lines and follows the document's line events. Each insert, remove or
 * rewrite of a line adjusts the set and only marks it as moved; the document's changed signal then
 * announces the move once per edit.
 */
#include "document/breakpoints.h"

#include "document/programdocument.h"
#include "editor/programline.h"

namespace nubric {

Breakpoints::Breakpoints(ProgramDocument& document, QObject* parent)
    : QObject(parent), m_document(document), m_following(&document)
{
    document.addLineListener(this);
    // An edit moves them line by line; those who show them hear of it once, whole.
    connect(&document, &ProgramDocument::changed, this, [this] {
        if (m_moved) {
            m_moved = false;
            emit changed();
        }
    });
}

Breakpoints::~Breakpoints()
{
    // The QPointer is null once the document is destroyed, so a document that went first is not
    // called.
    if (m_following)
        m_following->removeLineListener(this);
}

bool Breakpoints::allows(std::size_t line) const
{
    const std::vector<std::string>& lines = m_document.lines();
    return line < lines.size() && isInstructionLine(lines[line]);
}

bool Breakpoints::set(std::size_t line, bool on)
{
    if (on && !allows(line))
        return false;
    const bool changes = on ? m_lines.insert(line).second : m_lines.erase(line) > 0;
    if (changes)
        emit changed();
    return true;
}

void Breakpoints::clear()
{
    if (m_lines.empty())
        return;
    m_lines.clear();
    emit changed();
}

void Breakpoints::linesChanging(const LineEvent&) {}

void Breakpoints::linesChanged(const LineEvent& event)
{
    if (m_lines.empty())
        return;
    std::set<std::size_t> moved;
    switch (event.kind) {
    case LineEvent::Kind::Set:
        // A rewritten line keeps its breakpoint while it is still an instruction line, as allows
        // reads it from the document now.
        if (!has(event.index) || allows(event.index))
            return;
        m_lines.erase(event.index);
        m_moved = true;
        return;
    case LineEvent::Kind::Insert:
        for (const std::size_t line : m_lines)
            moved.insert(line >= event.index ? line + 1 : line);
        break;
    case LineEvent::Kind::Remove:
        for (const std::size_t line : m_lines) {
            if (line != event.index)
                moved.insert(line > event.index ? line - 1 : line);
        }
        break;
    // Leaves moved empty, so a whole new text drops every breakpoint.
    case LineEvent::Kind::ReplaceAll:
        break;
    }
    // Only a real difference counts as a move, so an edit after every breakpoint announces
    // nothing.
    if (moved != m_lines) {
        m_lines = std::move(moved);
        m_moved = true;
    }
}

}  // namespace nubric

#pragma once

#include "editor/lineevent.h"

namespace nubric {

// Told of every change to a program's lines, on edits, undo and redo alike:
// once before the lines change (they are still as they were) and once after.
// A listener must not change the lines it is told about.
class LineListener {
public:
    virtual void linesChanging(const LineEvent& event) = 0;
    virtual void linesChanged(const LineEvent& event) = 0;

protected:
    ~LineListener() = default;
};

}  // namespace nubric

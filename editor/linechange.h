#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nubric {

// One change to the lines of a program, kept so that it can be taken back.
// Applying it (ProgramList::apply) makes the change and turns the record into
// its own reverse, so one record serves undo and redo and no line is ever
// copied: the lines it replaced are moved into it.
struct LineChange {
    enum class Kind {
        Set,      // puts text at index; keeps the line it replaces
        Insert,   // inserts text before index
        Remove,   // removes the line at index; keeps it in text
        Replace,  // puts lines in place of every line; keeps the old ones
    };

    Kind kind = Kind::Set;
    std::size_t index = 0;
    std::string text;
    std::vector<std::string> lines;
};

}  // namespace nubric

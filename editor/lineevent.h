#pragma once

#include <cstddef>

namespace nubric {

// One change made to a program's lines, as a listener is told of it: what
// kind and where, never the text, so that telling costs nothing however long
// the lines are.
struct LineEvent {
    enum class Kind {
        Set,         // the line at index has a new text
        Insert,      // a line comes in before index (index may be the count)
        Remove,      // the line at index goes
        ReplaceAll,  // every line goes and others take their place
    };

    Kind kind = Kind::Set;
    std::size_t index = 0;  // 0 for ReplaceAll

    bool operator==(const LineEvent&) const = default;
};

}  // namespace nubric

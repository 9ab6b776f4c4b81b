#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/boxtexts.h"
#include "editor/labeltable.h"
#include "editor/linechange.h"

namespace nubric {

// The editing state beside the lines, small enough to keep whole for every
// step: what a following click reads besides the lines and the boxes.
struct EditorState {
    long long writePos = 0;
    long long instrCount = 0;
    long long labelNo = 0;
    LabelTable labels;
    std::optional<std::size_t> selection;
};

// A box text an edit set, from what to what.
struct BoxChange {
    Box box = Box::None;
    std::string before;
    std::string after;
};

// One change to the program, as the history keeps it: the line changes in the
// order they were made, the state before and after, and the boxes it set.
struct EditStep {
    std::vector<LineChange> lines;
    EditorState before;
    EditorState after;
    std::vector<BoxChange> boxes;

    // Whether the step changed anything but the selection: a step that did
    // not is not worth keeping.
    bool changesProgram() const;
};

}  // namespace nubric

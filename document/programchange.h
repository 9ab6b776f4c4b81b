#pragma once

namespace nubric {

// What a change to a program document was, for those who follow it: an edit
// of the program in place, its undo or redo, or another program put in its
// place (New, Open, a recovery copy restored).
enum class ProgramChange {
    Edit,     // a click, Insert or Delete
    Undo,
    Redo,
    New,
    Open,
    Restore,  // a recovery copy's program: like Open, but unsaved
};

}  // namespace nubric

#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "actions/actiontable.h"
#include "editor/boxtexts.h"
#include "editor/commandtable.h"
#include "window/layout.h"

namespace nubric {

// What kind of widget a control is.
enum class ControlKind {
    Logo,           // the picture in the top left corner
    FileList,       // the programs of the working folder
    ProgramList,    // the program, one line per row
    Button,         // a push button that does its action, and shows it (its text, tooltip, keys)
    CommandButton,  // a push button of the instruction grid that stores a line
    NumberBox,      // a box of the grid that a row of command buttons reads
    FileNameBox,    // the name Open and Save use
    Terminal,       // what the board prints
};

// How a control takes part when the window grows.
enum class Growth {
    None,          // the logo
    FileList,      // wider by a quarter of the extra width, taller by all the extra height
    ProgramList,   // right of the file list, wider by the rest, taller by all
    UnderProgram,  // follows the program list's bottom left corner
    Terminal,      // right-aligned, taller by all the extra height
    RightBlock,    // the grid, its boxes and the file row: right-aligned, size kept
};

// One control of the window: everything the window builds it from.
struct Control {
    std::string_view name;  // the object name users, scripts and tests know it by
    ControlKind kind;
    Place cell;  // where it sits at the default size
    Growth growth;
    // What a click (a button), Return (the file name box) or a click into it
    // (the terminal) does; its key is the key of that action.
    std::optional<ActionId> action = std::nullopt;
    Op op = Op::Nop;       // a command button's command
    Box box = Box::None;   // a number box's box
    // The text the file name box starts with (a button's is its action's).
    std::string_view caption = {};
    // "%1" in the tooltip and the description names the action's key.
    std::string_view toolTip = {};
    std::string_view accessibleName = {};
    // Empty: the tooltip describes it.
    std::string_view accessibleDescription = {};
};

// Every control of the window, in the order they are read and the Tab key
// visits them: the left column, then right of the program list row by row,
// left to right. Command buttons and number boxes take their texts from their
// command and box.
std::span<const Control> controlTable();

// The control of that object name, or null.
const Control* controlNamed(std::string_view name);

}  // namespace nubric

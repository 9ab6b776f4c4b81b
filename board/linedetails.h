#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editor/editor.h"

namespace nubric {

// What a person reads about a line of the editor's program beside the line
// itself, one sentence each: the code word in hexadecimal and in decimal (as
// a download sends it) and the address the board keeps it at; where a jump
// goes; what a label or a remark is to the board; and the listing's notes.
// Nothing for an empty line or an index past the end. From the listing, so
// that the window says what `nubric list` says. Single-byte like the program.
std::vector<std::string> lineDetails(const Editor& editor, std::size_t index);

}  // namespace nubric

#pragma once

#include <string>

#include "cli/exitcode.h"
#include "editor/editor.h"

namespace nubric {

// A program file opened as the window's Open opens the name typed in its
// file name box (programPath: ".nubr" added unless the name ends in it;
// namedFile: a name typed in UTF-8 finds its file in Latin-1) into a fresh
// editor. A file that cannot be read is a usage error saying why.
CommandResult<Editor> openProgram(const std::string& name);

}  // namespace nubric

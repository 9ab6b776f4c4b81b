#pragma once

#include <string>

#include "cli/exitcode.h"
#include "editor/editor.h"

namespace nubric {

class StopSignals;

// The FILE that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// A program file opened as the window's Open opens the name typed in its
// file name box (programFileNamed: ".nubr" added unless the name ends in it,
// a name typed in UTF-8 finds its file in Latin-1) into a fresh editor;
// "-" reads the program file's text from standard input instead, which must
// not have been closed, ending early when a signal comes to stop (a stop's
// exit code). A file that cannot be read is a usage error saying why.
CommandResult<Editor> openProgram(const std::string& name, StopSignals* stop = nullptr);

// How messages name the program: as given, or "standard input".
std::string programName(const std::string& name);

}  // namespace nubric

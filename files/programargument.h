#pragma once

#include <QString>
#include <string_view>

namespace nubric {

// A program file named on the command line, as a file manager or a shell
// hands it to the window: bytes, which need not be UTF-8.

// Whether a command-line word names a program for the window to open: one
// that ends in ".nubr" or has a folder in it ("./run" for run.nubr), there
// or not, or a bare name whose program file is there. Options, "-" and what
// the file name box would not take as a name name none. Whether the word is
// a subcommand is the caller's to ask first.
bool namesProgramFile(std::string_view argument);

// Makes the program's folder the working directory, where the window finds
// its settings and its file list, and returns the text to type into the file
// name box to open the program from there. A folder that cannot be entered
// leaves the working directory as it was and gives the whole argument, so
// that Open says what is wrong with it.
QString enterProgramFolder(std::string_view argument);

}  // namespace nubric

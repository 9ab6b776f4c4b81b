#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/fileerror.h"

namespace nubric {

// The path a file name box text stands for: ".nubr" is appended unless the
// text already ends in exactly ".nubr".
std::string programPath(std::string_view name);

// Whether a file name box text names a program: one whose file name would be
// ".nubr" alone or blanks before it (an empty box, blanks only, a folder
// ending in "/") names none, as the file list would not show it.
bool namesProgram(std::string_view name);

// The file a program name stands for, wherever a person gives one (the file
// name box, the command line): programPath, and a name typed in UTF-8 finds
// its file in Latin-1 (namedFile). Save and Open, in the window and on the
// command line, take a name to its file here.
std::string programFileNamed(std::string_view name);

// Whether a file of this name is a program that Open opens by the name as it
// stands: it ends in ".nubr" and namesProgram. The file list shows these only.
bool isProgramFileName(std::string_view fileName);

// The text of a program file: every line followed by CR LF.
std::string programFileText(const std::vector<std::string>& lines);

// The lines a program file's text gives back: each text line whole (a comma
// is part of it), leading blanks dropped, empty ones skipped, and fourteen
// blanks put back before every line that does not begin with "0".
std::vector<std::string> programFileLines(std::string_view text);

// Writes the program's lines; on failure the old file stays as it was.
FileResult<void> saveProgram(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The lines of a program file, ready for the editor to load.
FileResult<std::vector<std::string>> readProgram(const std::filesystem::path& path);

}  // namespace nubric

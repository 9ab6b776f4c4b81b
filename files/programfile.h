#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace nubric {

// The path a file name box text stands for: ".nubr" is appended unless the
// text already ends in exactly ".nubr".
std::string programPath(std::string_view name);

// The text of a program file: every line followed by CR LF.
std::string programFileText(const std::vector<std::string>& lines);

// The lines a program file's text gives back: each text line whole (a comma
// is part of it), leading blanks dropped, empty ones skipped, and fourteen
// blanks put back before every line that does not begin with "0".
std::vector<std::string> programFileLines(std::string_view text);

struct SaveResult {
    bool ok = true;
    std::string reason;  // why it failed
};

// Writes the program; on failure the old file stays as it was.
SaveResult saveProgram(const std::filesystem::path& path, const ProgramList& list);

struct OpenResult {
    bool ok = true;
    std::string reason;  // why it failed
    std::string text5;   // what the first label number box shows after opening
};

// Reads a program file into the editor. When the file cannot be read, the
// editor stays exactly as it was.
OpenResult openProgram(const std::filesystem::path& path, Editor& editor);

}  // namespace nubric

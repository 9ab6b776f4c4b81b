#pragma once

#include <filesystem>
#include <vector>

namespace nubric {

// The window lives in a module of its own that the program loads only to
// open the window, so that the subcommands never map the window libraries.
// It exports one entry, kWindowEntry, int(int argc, char* argv[]), which
// makes the application and runs the window.
inline constexpr const char* kWindowEntry = "nubricWindowMain";

// Where the module is looked for, in order: beside the program (a build
// tree), then in the installed library folder reached from the program's own.
std::vector<std::filesystem::path> windowModulePaths(const std::filesystem::path& program);

// Loads the module and runs the window with the arguments; returns its exit
// status, or 2 after saying on standard error which module is missing or why
// it does not load.
int runWindow(int argc, char* argv[]);

}  // namespace nubric

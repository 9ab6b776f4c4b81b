#pragma once

namespace nubric {

// Shows the window and runs it to its end: int(int argc, char* argv[]).
using WindowRunner = int (*)(int argc, char* argv[]);

// What the nubric program does with its arguments: the window (run by
// window) when they ask for it and a display is there, else the command line
// on a core application. Returns the exit status; 2, having said so, without
// a display or with one named that cannot be reached.
int runProgram(int argc, char* argv[], WindowRunner window);

}  // namespace nubric

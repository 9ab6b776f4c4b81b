// The nubric program as one executable that links the window in, instead of
// loading the window's module: built only for the start-up benchmark, which
// weighs the two (the window's start-up, and what the widget libraries loaded
// at every start cost a subcommand such as --version).
#include "cli/programmain.h"

// The window module's entry (window/windowentry.cpp), linked in here.
extern "C" int nubricWindowMain(int argc, char* argv[]);

int main(int argc, char* argv[])
{
    return nubric::runProgram(argc, argv, nubricWindowMain);
}

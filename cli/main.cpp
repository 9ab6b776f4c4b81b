// The nubric program: the window when started without a subcommand, else the
// command line. Only the core is linked here; the window comes from its
// module, loaded when it is wanted.
#include "cli/programmain.h"
#include "cli/windowmodule.h"

int main(int argc, char* argv[])
{
    return nubric::runProgram(argc, argv, nubric::runWindow);
}

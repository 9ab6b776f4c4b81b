#pragma once

#include <QStringList>

namespace nubric {

// Whether the arguments ask for the window: none at all, the window
// library's own options, which begin with a single "-" (such as "-style
// fusion" or "-platform offscreen"), or a program file to open in it
// (namesProgramFile) that is not a subcommand's name.
bool wantsWindow(int argc, char* argv[]);

// Runs the subcommand the arguments name (the program's name first, each
// argument as carriedText made it, so that its bytes come back unchanged),
// with a core application made: run, eeprom, list, ports or terminal, or --help or
// --version. Returns the exit status: 0 done, 1 a port failed, 2 bad usage or
// a file that cannot be read, 3 a program that cannot be sent as it stands.
int runCommandLine(const QStringList& arguments);

}  // namespace nubric

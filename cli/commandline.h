#pragma once

#include <QStringList>

namespace nubric {

// Whether the arguments ask for the window: none at all, or the window
// library's own options and one program file to open in it, as
// readArguments tells. Anything else is the command line's, an option
// neither knows ("-V") included, which it refuses.
bool wantsWindow(int argc, char* argv[]);

// Runs the subcommand the arguments name (the program's name first, each
// argument as carriedText made it, so that its bytes come back unchanged),
// with a core application made: run, eeprom, list, ports or terminal, or --help or
// --version. Returns the exit status: 0 done, 1 a port failed, 2 bad usage or
// a file that cannot be read, 3 a program that cannot be sent as it stands.
int runCommandLine(const QStringList& arguments);

}  // namespace nubric

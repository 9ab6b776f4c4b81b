#pragma once

#include <string>

#include "cli/boardports.h"
#include "cli/exitcode.h"

namespace nubric {

// "nubric terminal": the terminal box in the console. Every number the board
// prints goes to standard output on a line of its own as soon as it is read;
// every line on standard input is answered as the box answers a typed line
// (Terminal::answerTo, then byte 13). End of input, Ctrl+C, SIGTERM or
// SIGHUP close the port and end with Success; the board vanishing prints the
// diagnosis and ends with PortFailed.
ExitCode terminalCommand(const PortRequest& request);

// A number the board printed, as the console shows it: "123"; whole numbers
// without a decimal point, whatever their size.
std::string boardNumberText(double value);

}  // namespace nubric

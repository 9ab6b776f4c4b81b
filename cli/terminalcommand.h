#pragma once

#include <optional>
#include <string>

#include "cli/boardports.h"
#include "cli/exitcode.h"

namespace nubric {

// How "nubric terminal" was asked to behave.
struct TerminalOptions {
    // Wait for a board that vanished to come back, rather than end.
    bool reconnect = true;
    // Each number after its time in seconds since the start: "12.345 123".
    bool timestamps = false;
    // A file every number is recorded to as CSV as it comes (PointRecording).
    std::optional<std::string> record;
};

// "nubric terminal": the terminal box in the console. Every number the board
// prints goes to standard output on a line of its own as soon as it is read;
// every line on standard input is answered as the box answers a typed line
// (Terminal::answerTo, then byte 13). The end of input typed on a terminal
// (Ctrl+D) closes the port and ends with Success; the end of input from a
// file or pipe only stops the reading. Ctrl+C, SIGTERM or SIGHUP close the
// port and end as stoppedBy that signal, as a send does. When the board vanishes, one
// line on standard error says so and the port the user chose is watched for
// (BoardReturn); once it is back it is opened again with the same settings
// and a line says so. Without reconnect the vanishing prints the diagnosis
// and ends with PortFailed, as a board that stops taking the answers does
// (BoardReturn::awaits): it is still there, and nothing would bring it back.
// A recording that cannot be started, or that the file stops taking, ends
// with Usage, as output that cannot be written does.
ExitCode terminalCommand(const PortRequest& request, const TerminalOptions& options = {});

}  // namespace nubric

#pragma once

#include <string>

#include "port/porterror.h"
#include "port/portfacts.h"

namespace nubric {

// Where the user reads a diagnosis and acts on it: the window, the window
// while it waits for a board that vanished to come back (it opens the port
// again by itself, so nothing asks for a click), or the command line. The
// advice names what to do there.
enum class DiagnosisFor { Window, WindowWaiting, CommandLine };

// The reason beside "COM ERROR": what went wrong with the port and what to do
// about it, in one or two plain sentences, from the error and what the system
// tells about it. It begins with the short reason ("no such port: /dev/ttyS2",
// "held by another program: /dev/ttyACM0", ...) and then says, by kind:
// - no port where the settings point: the ports present (likely boards
//   first), or that none is, and that a right-click on the terminal box
//   chooses one; or that brltty may be taking a USB serial adapter that is
//   plugged in without a port, and how to remove or turn it off;
// - permission denied: the device's group and mode, whether the user is in
//   that group, and to log out and in again when only this login lacks it;
// - held by another program: which one, by name and process id, and when it
//   is ModemManager, to wait a few seconds or make it ignore the board;
// - a stale lock (its lock file names a process that has ended): the file,
//   and the command that removes it, with sudo when it is another user's;
// - disconnected: to plug it in again, and then to click into the terminal
//   box (Window), or that the terminal connects again by itself (WindowWaiting).
// What to do next is said for the place given: in the window a click into
// or a right-click on the terminal box, on the command line --port or trying
// the command again. The facts are asked for only as the kind needs them.
std::string portDiagnosis(const PortError& error, const PortFacts& facts,
                          DiagnosisFor reader = DiagnosisFor::Window);

}  // namespace nubric

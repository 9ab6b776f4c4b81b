#pragma once

#include <csignal>

#include "common/result.h"

namespace nubric {

// How a subcommand ends, as scripts see it.
enum class ExitCode {
    Success = 0,     // every board got the program, or the command did what it says
    PortFailed = 1,  // at least one port failed
    Usage = 2,       // bad usage, a file that cannot be read, or output that cannot be written
    CannotSend = 3,  // the program cannot be sent as it stands: no board got anything
    // "nubric sim": the model stopped where the board's behaviour is unknown,
    // and a limit (--steps, --time) was reached.
    ModelStopped = 1,
    LimitReached = 3,
    // Stopped by a signal while sending: the program ends as the signal would
    // have ended it, which the shell shows as 128 plus its number.
    HungUp = 128 + SIGHUP,
    Interrupted = 128 + SIGINT,
    Terminated = 128 + SIGTERM,
};

// A value, or why the subcommand ends early: the exit code and the message for standard error.
template <class T>
using CommandResult = Result<T, ExitCode>;
using CommandError = Error<ExitCode>;

constexpr int exitStatus(ExitCode code)
{
    return static_cast<int>(code);
}

// The code of a stop by that signal; Interrupted for one not listed above.
ExitCode stoppedBy(int signal);
// The signal a stop code stands for; 0 for every other code.
int stoppingSignal(ExitCode code);

}  // namespace nubric

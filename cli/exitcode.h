#pragma once

#include "common/result.h"

namespace nubric {

// How a subcommand ends, as scripts see it.
enum class ExitCode {
    Success = 0,     // every board got the program, or the command did what it says
    PortFailed = 1,  // at least one port failed
    Usage = 2,       // bad usage, or a file that cannot be read
    CannotSend = 3,  // the program cannot be sent as it stands: no board got anything
};

// A value, or why the subcommand ends early: the exit code and the message for standard error.
template <class T>
using CommandResult = Result<T, ExitCode>;
using CommandError = Error<ExitCode>;

constexpr int exitStatus(ExitCode code)
{
    return static_cast<int>(code);
}

}  // namespace nubric

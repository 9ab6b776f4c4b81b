/*
 * Maps stopping signals to exit codes and back: SIGHUP and SIGTERM have codes of their own, any
 * other signal counts as Interrupted, and only the three stop codes give a signal back.
 */
#include "cli/exitcode.h"

namespace nubric {

ExitCode stoppedBy(int signal)
{
    switch (signal) {
    case SIGHUP:
        return ExitCode::HungUp;
    case SIGTERM:
        return ExitCode::Terminated;
    default:
        break;
    }
    return ExitCode::Interrupted;
}

int stoppingSignal(ExitCode code)
{
    switch (code) {
    case ExitCode::HungUp:
        return SIGHUP;
    case ExitCode::Interrupted:
        return SIGINT;
    case ExitCode::Terminated:
        return SIGTERM;
    case ExitCode::Success:
    case ExitCode::PortFailed:
    case ExitCode::Usage:
    case ExitCode::CannotSend:
        break;
    }
    return 0;
}

}  // namespace nubric

#include "port/portaccess.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace nubric {

namespace {

PortError systemProblem(const std::string& what, int error)
{
    return {PortErrorKind::System, what + ": " + std::generic_category().message(error)};
}

}  // namespace

std::optional<PortError> portAccessProblem(const std::string& device)
{
    struct stat status {};
    if (stat(device.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return PortError{PortErrorKind::NoSuchPort, device};
        if (error == EACCES)
            return PortError{PortErrorKind::PermissionDenied, device};
        return systemProblem("cannot reach " + device, error);
    }
    if (!S_ISCHR(status.st_mode))
        return PortError{PortErrorKind::NotSerialDevice, device};
    // The serial library folds several causes into one permission error;
    // asking first keeps "permission denied" apart from "held by another program".
    if (access(device.c_str(), R_OK | W_OK) != 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return PortError{PortErrorKind::PermissionDenied, device};
        return systemProblem("cannot open " + device, error);
    }
    return std::nullopt;
}

}  // namespace nubric

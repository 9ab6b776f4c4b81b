/*
 * Checks a device path with stat and access before any open. It turns errno values into the same
 * wording the tool uses for port errors, so a bad path, a non-device and missing rights are told
 * apart.
 */
#include "link/portaccess.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace nubric {

namespace {

std::string systemText(int error)
{
    return std::generic_category().message(error);
}

}  // namespace

std::string heldReason(std::string_view device)
{
    return "held by another program: " + std::string(device);
}

std::string permissionReason(std::string_view device)
{
    return "permission denied on " + std::string(device)
        + ": join the dialout group (sudo usermod -aG dialout $USER) and log in again";
}

std::optional<std::string> portAccessProblem(const std::string& device)
{
    struct stat status {};
    if (stat(device.c_str(), &status) != 0) {
        // errno is saved at once, before any further call can change it.
        const int error = errno;
        // A missing path, or a path component that is no directory, reads as no such port. EACCES
        // from stat means a directory on the path cannot be searched.
        if (error == ENOENT || error == ENOTDIR)
            return "no such port: " + device;
        if (error == EACCES)
            return permissionReason(device);
        return "cannot reach " + device + ": " + systemText(error);
    }
    // Only character devices pass; regular files, directories and pipes are refused here.
    if (!S_ISCHR(status.st_mode))
        return "not a serial device: " + device;
    // The serial library folds several causes into one permission error;
    // asking first keeps "permission denied" apart from "held by another program".
    if (access(device.c_str(), R_OK | W_OK) != 0) {
        // Taken at once for the same reason as after stat.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return permissionReason(device);
        return "cannot open " + device + ": " + systemText(error);
    }
    return std::nullopt;
}

}  // namespace nubric

/*
 * Follows the links in a device path, so that two names of one device compare equal.
 */
#include "port/devicepath.h"

#include <filesystem>
#include <system_error>

namespace nubric {

std::string resolvedDevice(const std::string& device)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(device, error);
    return error || resolved.empty() ? device : resolved.string();
}

bool sameDevice(const std::string& a, const std::string& b)
{
    // When the two strings are the same, the file system is not consulted.
    return a == b || resolvedDevice(a) == resolvedDevice(b);
}

}  // namespace nubric

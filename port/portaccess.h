#pragma once

#include <optional>
#include <string>

#include "port/porterror.h"

namespace nubric {

// Why the device at this path cannot be opened for reading and writing, as
// far as the file system tells before trying: no such port, no serial device,
// or permission denied. Nothing when it looks usable.
std::optional<PortError> portAccessProblem(const std::string& device);

}  // namespace nubric

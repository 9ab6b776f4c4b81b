#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// Why the device at this path cannot be opened for reading and writing, as
// far as the file system tells before trying: no such port, no serial device,
// or permission denied. Nothing when it looks usable.
std::optional<std::string> portAccessProblem(const std::string& device);

// The reasons that only an attempt to open tells.
std::string heldReason(std::string_view device);
std::string permissionReason(std::string_view device);

}  // namespace nubric

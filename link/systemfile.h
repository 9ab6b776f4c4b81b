#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nubric {

// Small files the system keeps about its devices and processes (sysfs,
// /proc), read as the port facts need them.

// The first line of a small file such as /proc/1/comm; empty when unreadable.
std::string firstLineOf(const std::filesystem::path& file);

// A USB id such as sysfs's idVendor ("0403"): four hexadecimal digits at
// most, nothing else; none when the file is missing or holds anything else.
std::optional<std::uint16_t> usbIdIn(const std::filesystem::path& file);

}  // namespace nubric

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// Small files the system keeps about its devices and processes (sysfs,
// /proc), read as the port facts need them.

// The first line of a small file such as /proc/1/comm; empty when unreadable.
std::string firstLineOf(const std::filesystem::path& file);

// A USB id as sysfs and udev write one ("0403"): four hexadecimal digits at
// most, nothing else; none for anything else.
std::optional<std::uint16_t> usbIdOf(std::string_view text);
// The USB id a file such as sysfs's idVendor holds; none when it is missing.
std::optional<std::uint16_t> usbIdIn(const std::filesystem::path& file);

}  // namespace nubric

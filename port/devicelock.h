#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace nubric {

// The lock file the serial port library keeps for a device while a program
// holds it: "LCK.." and the device's name below /dev with "/" as "_", such as
// /run/lock/LCK..ttyUSB0 or LCK..pts_3, named after the device with its links
// followed. It lies in the first of the usual lock folders that can be read
// and either has the file or can be written, as the library picks it. Empty
// when no folder will do. The folders are looked for under root, which only
// tests move.
std::filesystem::path deviceLockFile(const std::string& device, const std::filesystem::path& root = "/");

// The process number a lock file names: its first word, in decimal, as
// every kind of serial lock file begins; 0 when it names none.
long lockOwnerPid(std::string_view content);

}  // namespace nubric

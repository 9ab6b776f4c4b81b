#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// Replaces the file at path with bytes, all or nothing: the bytes go to a
// temporary file in the same folder, which takes the old file's place only once
// it is completely written and flushed. A symbolic link is followed, and an
// existing file keeps its permissions. Returns why it failed, or nothing.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes);

// Reads a whole regular file. Returns why it could not, or nothing.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace nubric

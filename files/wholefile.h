#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/fileerror.h"

namespace nubric {

// Replaces the file at path with bytes, all or nothing: the old file stays as
// it was until the new content is completely written and synced. A symbolic
// link is followed, and an existing file keeps its permissions. A file the
// user may not write is refused like any write, and a device or pipe is never
// replaced by a plain file. The path's bytes name the file as they stand,
// whether they are UTF-8 or not. Every file the tool writes whole goes
// through here; a failure says why in the system's words (fileErrorFromErrno).
FileResult<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole regular file.
FileResult<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace nubric

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/fileerror.h"

namespace nubric {

// Names of the program files in a folder that Open opens by the name shown
// (isProgramFileName), in name order. A name merely holding "nubr", such as
// "a.nubr.bak", is left out: Open would look for "a.nubr.bak.nubr". A folder
// that cannot be read (missing, not the user's to read) is an error, never
// an empty list that hides it.
FileResult<std::vector<std::string>> listProgramFiles(const std::filesystem::path& folder);

}  // namespace nubric

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nubric {

// Names of the files in a folder whose names contain "nubr", in name order.
std::vector<std::string> listProgramFiles(const std::filesystem::path& folder);

}  // namespace nubric

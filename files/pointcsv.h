#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/point.h"
#include "common/pointhistory.h"
#include "files/fileerror.h"

namespace nubric {

// The first line of every point file.
inline constexpr std::string_view kPointCsvHeader = "time_s,value\n";

// One point as a CSV line: the time in seconds with three decimals, a comma,
// the value in its shortest exact form; "." as the decimal separator whatever
// the language, LF at the end.
std::string pointCsvLine(const Point& point);

// The header and every kept point, oldest first.
std::string pointCsvText(const PointHistory& points);

// Writes the points as CSV; on failure an old file stays as it was.
FileResult<void> savePointsCsv(const std::filesystem::path& path, const PointHistory& points);

}  // namespace nubric

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/point.h"
#include "common/pointhistory.h"
#include "files/fileerror.h"

namespace nubric {

// The first line of a point file of one series, and of several: each line
// then says which series (1 the first) its value belongs to.
inline constexpr std::string_view kPointCsvHeader = "time_s,value\n";
inline constexpr std::string_view kSeriesCsvHeader = "time_s,series,value\n";

// The header for points dealt to seriesCount series.
std::string_view pointCsvHeader(int seriesCount);

// One point as a CSV line: the time in seconds with three decimals, a comma,
// with more than one series the series' number and a comma, and the value in
// its shortest exact form in plain decimal (1000000, never 1e+06); "." as the
// decimal separator whatever the language, LF at the end.
std::string pointCsvLine(const Point& point, int seriesCount = 1);

// The header and every kept point, oldest first.
std::string pointCsvText(const PointHistory& points, int seriesCount = 1);

// Writes the points as CSV; on failure an old file stays as it was.
FileResult<void> savePointsCsv(const std::filesystem::path& path, const PointHistory& points, int seriesCount = 1);

}  // namespace nubric

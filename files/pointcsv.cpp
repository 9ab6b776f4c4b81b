#include "files/pointcsv.h"

#include <array>
#include <charconv>

#include "files/wholefile.h"

namespace nubric {

namespace {

// Whole milliseconds: the line carries a byte about every millisecond at 9600 baud.
constexpr int kTimeDecimals = 3;

// std::to_chars never looks at the locale, unlike printf and streams.
void appendTime(std::string& line, double seconds)
{
    std::array<char, 400> digits{};  // room for any double in fixed notation
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), seconds,
                                      std::chars_format::fixed, kTimeDecimals);
    line.append(digits.data(), result.ptr);
}

// The shortest text in plain decimal digits that reads back as the same
// value: never an exponent, which not every program reading CSV takes.
void appendValue(std::string& line, double value)
{
    std::array<char, 400> digits{};  // room for any double in fixed notation
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    line.append(digits.data(), result.ptr);
}

}  // namespace

std::string_view pointCsvHeader(int seriesCount)
{
    return seriesCount > 1 ? kSeriesCsvHeader : kPointCsvHeader;
}

std::string pointCsvLine(const Point& point, int seriesCount)
{
    std::string line;
    appendTime(line, point.time);
    line += ',';
    if (seriesCount > 1) {
        line += std::to_string(point.series + 1);
        line += ',';
    }
    appendValue(line, point.value);
    line += '\n';
    return line;
}

std::string pointCsvText(const PointHistory& points, int seriesCount)
{
    std::string text(pointCsvHeader(seriesCount));
    text.reserve(text.size() + points.size() * 18);
    for (std::size_t i = 0; i < points.size(); ++i)
        text += pointCsvLine(points[i], seriesCount);
    return text;
}

FileResult<void> savePointsCsv(const std::filesystem::path& path, const PointHistory& points, int seriesCount)
{
    return writeFileAtomically(path, pointCsvText(points, seriesCount));
}

}  // namespace nubric

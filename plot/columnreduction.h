#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/pointhistory.h"
#include "plot/plotviewport.h"

namespace nubric {

// The points of one session that fall into one pixel column: the first and
// last value, and the lowest and highest. Drawn as a line through these, a
// column looks as the line through all its points would.
struct Column {
    int x = 0;  // the pixel column, 0 the leftmost
    double first = 0;
    double last = 0;
    double low = 0;
    double high = 0;
    // The curve comes to it from the column before: false for the first, and
    // where a session starts, so that no line joins two sessions.
    bool joined = false;
};

// The points in view, reduced to at most one Column per pixel column and
// session, so that drawing costs the width of the plot, however many points
// there are.
struct ColumnReduction {
    // The columns with points, left to right; a pixel column in which one
    // session ends and another starts has one for each.
    std::vector<Column> columns;
    // The indices of the points in view: [begin, end).
    std::size_t begin = 0;
    std::size_t end = 0;
    // The lowest and highest value in view; none without points in view.
    std::optional<ValueRange> extent;
    // How many points of it are in view.
    std::size_t count = 0;
};

// Reduces the points whose time lies in range to width columns of equal
// time, the last one closed on the right (width at least 1).
ColumnReduction reduceColumns(const PointHistory& points, TimeRange range, int width);

// The same for count series at once, in one pass: element s holds the
// columns, extent and count of the points of series s, which join only each
// other; begin and end are those of all points in view. Points of a series
// beyond count are left out.
std::vector<ColumnReduction> reduceSeriesColumns(const PointHistory& points, TimeRange range, int width,
                                                 int count);

// The column of a time in range over width columns, clamped to 0..width-1.
int columnOf(double time, TimeRange range, int width);

}  // namespace nubric

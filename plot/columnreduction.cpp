/*
 * Reduces time-ordered points to at most one Column per pixel column and session. columnOf maps a
 * time to a column, addToColumns folds each point into the last column or opens a new one, and
 * both reduce functions walk only the points between lowerBound of the range's start and
 * upperBound of its end. reduceColumns treats every point as one curve. reduceSeriesColumns keeps
 * one ColumnReduction per series and remembers each series' last session, so interleaved series
 * join only their own points.
 */
#include "plot/columnreduction.h"

#include <algorithm>
#include <cmath>

namespace nubric {

int columnOf(double time, TimeRange range, int width)
{
    // With range.from 10, a span of 10 and width 100, time 12.34 gives share 0.234 and column
    // floor(23.4) = 23. Time 20 gives 100, which is clamped to 99, so the last column is closed on
    // the right.
    const double share = (time - range.from) / range.span();
    const double column = std::floor(share * width);
    // Compared as doubles first: a NaN or a far time must not reach the cast.
    if (!(column >= 0))
        return 0;
    if (column >= width - 1)
        return width - 1;
    return static_cast<int>(column);
}

namespace {

// Puts a value into the column at x, starting a column there when the last is
// elsewhere or a session starts; a session's first column joins no line.
void addToColumns(std::vector<Column>& columns, int x, double value, bool sessionStarts)
{
    // A new Column opens for the first point, for a new x, or for a session change even within the
    // same x; first, last, low and high all start at the value.
    if (columns.empty() || columns.back().x != x || sessionStarts) {
        const bool joined = !columns.empty() && !sessionStarts;
        columns.push_back({x, value, value, value, value, joined});
        return;
    }
    Column& column = columns.back();
    column.last = value;
    column.low = std::min(column.low, value);
    column.high = std::max(column.high, value);
}

}  // namespace

ColumnReduction reduceColumns(const PointHistory& points, TimeRange range, int width)
{
    // With width 0, columnOf would clamp to -1, so at least one column is kept.
    width = std::max(width, 1);
    ColumnReduction reduction;
    reduction.begin = points.lowerBound(range.from);
    reduction.end = points.upperBound(range.to);
    if (reduction.begin >= reduction.end)
        return reduction;

    // The extent starts from the first point in view, so it holds only values that are actually
    // there.
    double low = points[reduction.begin].value;
    double high = low;
    for (std::size_t i = reduction.begin; i < reduction.end; ++i) {
        const Point& point = points[i];
        const int x = columnOf(point.time, range, width);
        // The session is compared with the previous point in the history; the first point in view
        // never starts a session, and its column is left unjoined because it is the first.
        const bool sessionStarts = i > reduction.begin && point.session != points[i - 1].session;
        addToColumns(reduction.columns, x, point.value, sessionStarts);
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    reduction.extent = ValueRange{low, high};
    reduction.count = reduction.end - reduction.begin;
    return reduction;
}

std::vector<ColumnReduction> reduceSeriesColumns(const PointHistory& points, TimeRange range, int width,
                                                 int count)
{
    width = std::max(width, 1);
    // A negative count gives no reductions at all, so every point is skipped.
    std::vector<ColumnReduction> reductions(static_cast<std::size_t>(std::max(count, 0)));
    const std::size_t begin = points.lowerBound(range.from);
    const std::size_t end = points.upperBound(range.to);
    // The session of each series' last point so far.
    std::vector<std::uint32_t> sessions(reductions.size());
    for (ColumnReduction& reduction : reductions) {
        reduction.begin = begin;
        reduction.end = end;
    }
    for (std::size_t i = begin; i < end; ++i) {
        const Point& point = points[i];
        if (point.series >= reductions.size())
            continue;
        ColumnReduction& reduction = reductions[point.series];
        const int x = columnOf(point.time, range, width);
        // A series' first point in view finds count 0, so it starts no session; addToColumns still
        // leaves its column unjoined because the list is empty.
        const bool sessionStarts = reduction.count > 0 && point.session != sessions[point.series];
        sessions[point.series] = point.session;
        ++reduction.count;
        addToColumns(reduction.columns, x, point.value, sessionStarts);
        widen(reduction.extent, ValueRange{point.value, point.value});
    }
    return reductions;
}

}  // namespace nubric

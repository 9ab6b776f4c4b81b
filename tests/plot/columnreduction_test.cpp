#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plot/columnreduction.h"
#include "plot/nearestpoint.h"

using namespace nubric;

namespace {

// A wobbly curve with bursts (many points at one time) and gaps, in four
// sessions, two of which start within a burst.
PointHistory wobbly()
{
    PointHistory points(5000);
    double t = 0;
    std::uint32_t session = 0;
    for (int i = 0; i < 4000; ++i) {
        t += (i % 97 == 0) ? 0.7 : (i % 13 == 0 ? 0.0 : 0.003);
        if (i == 1000 || i == 1300 || i == 2600)
            ++session;
        points.append({t, 100 + 80 * std::sin(i * 0.05) + (i % 7) * 3, session});
    }
    return points;
}

}  // namespace

TEST(ColumnReductionTest, EachColumnHoldsExactlyItsPointsOfOneSession)
{
    const PointHistory points = wobbly();
    struct Case {
        TimeRange range;
        int width;
    };
    const double last = points.newest().time;
    const Case cases[] = {
        {{0, last}, 800}, {{0, last}, 1}, {{last / 3, last / 2}, 317}, {{-5, last + 5}, 1000},
        {{last + 1, last + 2}, 50},  // after every point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const ColumnReduction reduction = reduceColumns(points, c.range, c.width);

        // Brute force: every point in range into its session's pixel column;
        // in that order they stand from left to right.
        std::map<std::pair<std::uint32_t, int>, std::vector<double>> byColumn;
        std::size_t begin = points.size();
        std::size_t end = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            if (p.time < c.range.from || p.time > c.range.to)
                continue;
            begin = std::min(begin, i);
            end = i + 1;
            byColumn[{p.session, columnOf(p.time, c.range, c.width)}].push_back(p.value);
        }
        ASSERT_EQ(reduction.columns.size(), byColumn.size());
        double low = INFINITY;
        double high = -INFINITY;
        std::size_t k = 0;
        std::uint32_t previousSession = 0;
        for (const auto& [key, values] : byColumn) {
            const Column& column = reduction.columns[k];
            SCOPED_TRACE(k);
            EXPECT_EQ(column.x, key.second);
            EXPECT_EQ(column.first, values.front());
            EXPECT_EQ(column.last, values.back());
            EXPECT_EQ(column.low, *std::min_element(values.begin(), values.end()));
            EXPECT_EQ(column.high, *std::max_element(values.begin(), values.end()));
            // No line from the column before where a session starts.
            EXPECT_EQ(column.joined, k > 0 && key.first == previousSession);
            low = std::min(low, column.low);
            high = std::max(high, column.high);
            previousSession = key.first;
            ++k;
        }
        if (end == 0) {
            EXPECT_FALSE(reduction.extent);
            EXPECT_EQ(reduction.begin, reduction.end);
        } else {
            EXPECT_EQ(reduction.begin, begin);
            EXPECT_EQ(reduction.end, end);
            ASSERT_TRUE(reduction.extent);
            EXPECT_EQ(reduction.extent->low, low);
            EXPECT_EQ(reduction.extent->high, high);
        }
    }
}

TEST(ColumnReductionTest, ColumnsOfOddTimesStayInside)
{
    const TimeRange range{10, 20};
    const std::pair<double, int> cases[] = {
        {10, 0}, {14.99, 4}, {15, 5}, {20, 9}, {9, 0}, {1e300, 9}, {-1e300, 0}, {NAN, 0}, {INFINITY, 9},
    };
    for (const auto& [time, column] : cases)
        EXPECT_EQ(columnOf(time, range, 10), column) << time;
}

TEST(NearestPointTest, FindsThePointNearestOnScreenWithinReach)
{
    PointHistory points(1000);
    // Three points close in time, far apart in value, and one far off.
    for (const Point& p : {Point{1.00, 10}, Point{1.01, 90}, Point{1.02, 50}, Point{5, 50}})
        points.append(p);
    PlotMapping mapping{{0, 10}, {0, 100}, 0, 0, 1000, 100};  // 100 px a second, 1 px a unit

    EXPECT_EQ(nearestPoint(points, mapping, 101, 100 - 88, 8), 1u);   // by value, not by time
    EXPECT_EQ(nearestPoint(points, mapping, 100, 100 - 12, 8), 0u);
    EXPECT_EQ(nearestPoint(points, mapping, 103, 100 - 49, 8), 2u);
    EXPECT_EQ(nearestPoint(points, mapping, 300, 50, 8), std::nullopt);  // nothing within reach
    EXPECT_EQ(nearestPoint(points, mapping, 496, 0, 8), 3u);
    EXPECT_EQ(nearestPoint(PointHistory(1000), mapping, 100, 50, 8), std::nullopt);
}

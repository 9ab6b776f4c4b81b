#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/pointseries.h"

using namespace nubric;

namespace {

// The series (1 the first) each point falls to, as one string: "1212".
std::string dealt(PointSeries& series, const std::vector<Point>& points)
{
    std::string text;
    for (const Point& point : points)
        text += std::to_string(series.next(point) + 1);
    return text;
}

// Points a tenth of a second apart in one session.
std::vector<Point> steady(int n, double from = 0, std::uint32_t session = 0)
{
    std::vector<Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({from + i * 0.1, static_cast<double>(i), session});
    return points;
}

}  // namespace

TEST(PointSeriesTest, InterleavedNumbersLandInTurn)
{
    struct Case {
        int count;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{1, "111111111"},
                                           {2, "121212121"},
                                           {3, "123123123"},
                                           {8, "123456781"},
                                           {0, "111111111"},     // clamped up
                                           {99, "123456781"}}) {  // clamped down
        SCOPED_TRACE(c.count);
        PointSeries series;
        series.setCount(c.count);
        EXPECT_EQ(dealt(series, steady(9)), c.expected);
    }
}

TEST(PointSeriesTest, ANewSessionStartsAtTheFirst)
{
    PointSeries series;
    series.setCount(3);
    std::vector<Point> points = steady(4);
    for (const Point& p : steady(4, 0.4, 1))
        points.push_back(p);
    EXPECT_EQ(dealt(series, points), "12311231");
}

TEST(PointSeriesTest, ACountChangedMidStreamDealsByThePlaceInTheStream)
{
    // The board prints eight values in turn; the count is changed while it
    // does. Each number's series is its place since the session began,
    // modulo the count set when it came.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> counts;  // from number n on, count k
        std::string expected;
    };
    const Case cases[] = {
        {"8, 3, back to 8", {{0, 8}, {5, 3}, {9, 8}}, "1234531232345678123"},
        {"8, 1, back to 8", {{0, 8}, {3, 1}, {6, 8}}, "1231117812345678123"},
        {"3 from the start, then 8", {{0, 3}, {4, 8}}, "1231567812345678123"},
        {"8, 8 again", {{0, 8}, {5, 8}}, "1234567812345678123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSeries series;
        std::string text;
        const std::vector<Point> points = steady(19);
        std::size_t change = 0;
        for (std::size_t n = 0; n < points.size(); ++n) {
            if (change < c.counts.size() && static_cast<std::size_t>(c.counts[change].first) == n)
                series.setCount(c.counts[change++].second);
            text += std::to_string(series.next(points[n]) + 1);
        }
        EXPECT_EQ(text, c.expected);
    }
}

TEST(PointSeriesTest, APauseRestartsTheCountOnlyWhenReSyncIsOn)
{
    // Two values in turn, then the board restarts after printing one of a pair.
    std::vector<Point> points = steady(5);
    for (const Point& p : steady(4, 1.2))
        points.push_back(p);
    struct Case {
        std::optional<double> gap;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, "121212121"},
                                           {0.5, "121211212"},
                                           {1.0, "121212121"},  // the pause is shorter
                                           {0.0, "121212121"},  // no gap is off
                                           {-1.0, "121212121"}}) {
        SCOPED_TRACE(c.gap ? std::to_string(*c.gap) : "off");
        PointSeries series;
        EXPECT_EQ(series.resyncGap(), std::nullopt);  // off by default
        series.setCount(2);
        series.setResyncGap(c.gap);
        EXPECT_EQ(dealt(series, points), c.expected);
    }
}

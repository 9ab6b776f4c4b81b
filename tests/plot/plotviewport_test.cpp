#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "plot/plotviewport.h"

using namespace nubric;

namespace {

PointHistory pointsFrom(double first, double last, int count)
{
    PointHistory points(10'000);
    for (int i = 0; i < count; ++i)
        points.append({first + (last - first) * i / (count - 1), static_cast<double>(i)});
    return points;
}

void expectRange(TimeRange range, double from, double to)
{
    EXPECT_NEAR(range.from, from, 1e-6);
    EXPECT_NEAR(range.to, to, 1e-6);
}

}  // namespace

TEST(PlotViewportTest, FollowShowsAllAndThenTheNewestStretch)
{
    PlotViewport viewport;
    EXPECT_TRUE(viewport.following());
    EXPECT_TRUE(viewport.showingAll());
    expectRange(viewport.timeRange(PointHistory(1000)), 0, 10);  // before any point

    PointHistory points = pointsFrom(2, 12, 11);
    expectRange(viewport.timeRange(points), 2, 12);
    PointHistory lone(1000);
    lone.append({7, 1});
    expectRange(viewport.timeRange(lone), 6, 7);

    // Zooming while following keeps the newest point at the right edge.
    viewport.zoom(0.5, 3, points);
    EXPECT_TRUE(viewport.following());
    EXPECT_FALSE(viewport.showingAll());
    expectRange(viewport.timeRange(points), 7, 12);
    points.append({20, 0});
    expectRange(viewport.timeRange(points), 15, 20);

    viewport.showAll();
    expectRange(viewport.timeRange(points), 2, 20);
}

TEST(PlotViewportTest, PanningStopsFollowingAndZoomKeepsTheTimeUnderTheMouse)
{
    PlotViewport viewport;
    PointHistory points = pointsFrom(0, 100, 101);
    viewport.pan(-10, points);
    EXPECT_FALSE(viewport.following());
    expectRange(viewport.timeRange(points), -10, 90);
    points.append({200, 1});
    expectRange(viewport.timeRange(points), -10, 90);  // new points do not move it

    viewport.zoom(0.5, 40, points);  // 40 stays where it was on screen: half-way
    expectRange(viewport.timeRange(points), 15, 65);
    viewport.zoom(2, 15, points);  // at the left edge
    expectRange(viewport.timeRange(points), 15, 115);

    // Zoom stops at a millisecond and at the far end; nonsense changes nothing.
    viewport.zoom(1e-9, 20, points);
    EXPECT_NEAR(viewport.timeRange(points).span(), PlotViewport::kMinSpan, 1e-12);
    viewport.zoom(1e30, 20, points);
    EXPECT_NEAR(viewport.timeRange(points).span(), PlotViewport::kMaxSpan, 1e-3);
    const TimeRange before = viewport.timeRange(points);
    viewport.zoom(NAN, 0, points);
    viewport.zoom(-1, 0, points);
    viewport.pan(INFINITY, points);
    expectRange(viewport.timeRange(points), before.from, before.to);

    // Follow again: the same span, ending at the newest point.
    viewport.setFollowing(true, points);
    expectRange(viewport.timeRange(points), 200 - PlotViewport::kMaxSpan, 200);
    viewport.setFollowing(false, points);
    expectRange(viewport.timeRange(points), 200 - PlotViewport::kMaxSpan, 200);
}

TEST(PlotViewportTest, ValuesFitThePointsOrTheTypedRange)
{
    PlotViewport viewport;
    EXPECT_TRUE(viewport.autoValues());
    struct Case {
        const char* name;
        std::optional<ValueRange> extent;
        double low, high;
    };
    const double largest = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"no points", std::nullopt, 0, 1},
        {"a margin of 5 %", ValueRange{100, 200}, 95, 205},
        {"not below zero for the margin", ValueRange{0, 255}, 0, 267.75},
        {"one value", ValueRange{7, 7}, 6, 8},
        {"one large value", ValueRange{1000, 1000}, 950, 1050},
        {"the largest doubles", ValueRange{0, largest}, 0, largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueRange range = viewport.valueRange(c.extent);
        EXPECT_DOUBLE_EQ(range.low, c.low);
        EXPECT_DOUBLE_EQ(range.high, c.high);
        EXPECT_TRUE(std::isfinite(range.span()) && range.span() > 0);
    }

    EXPECT_TRUE(viewport.setFixedValues({-5, 300}));
    EXPECT_FALSE(viewport.autoValues());
    const ValueRange fixed = viewport.valueRange(ValueRange{100, 200});
    EXPECT_EQ(fixed.low, -5);
    EXPECT_EQ(fixed.high, 300);
    for (const ValueRange bad : {ValueRange{5, 5}, ValueRange{9, 1}, ValueRange{NAN, 1}, ValueRange{0, INFINITY}})
        EXPECT_FALSE(viewport.setFixedValues(bad));
    EXPECT_EQ(viewport.valueRange(std::nullopt).high, 300);  // unchanged
    viewport.setAutoValues();
    EXPECT_EQ(viewport.valueRange(ValueRange{100, 200}).low, 95);
}

/*
 * Checks PlotViewport's time and value ranges: following the newest point, zoom about an anchor
 * time, panning, the limits at the ends of the points and at kMinSpan, and fitting values with a
 * margin or to a typed range. Each call that changes the view takes the PointHistory so that it
 * can keep to it, and timeRange is asked again after each step.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "plot/plotviewport.h"

using namespace nubric;

namespace {

// count points spread evenly from first to last, point i with value i: pointsFrom(2, 12, 11) gives
// times 2, 3, … 12. A count of 1 divides by zero.
PointHistory pointsFrom(double first, double last, int count)
{
    PointHistory points(10'000);
    for (int i = 0; i < count; ++i)
        points.append({first + (last - first) * i / (count - 1), static_cast<double>(i)});
    return points;
}

void expectRange(TimeRange range, double from, double to)
{
    // Within 1e-6, since the ranges come from arithmetic on doubles.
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
    // A lone point shows the second before it: 7 gives 6 to 7.
    expectRange(viewport.timeRange(lone), 6, 7);

    // Zooming while following keeps the newest point at the right edge.
    viewport.zoom(0.5, 3, points);
    EXPECT_TRUE(viewport.following());
    EXPECT_FALSE(viewport.showingAll());
    // A factor of 0.5 halves the span from 10 to 5, and following keeps the right edge on the
    // newest point, 12.
    expectRange(viewport.timeRange(points), 7, 12);
    points.append({20, 0});
    // The span of 5 moves along to end at the new point.
    expectRange(viewport.timeRange(points), 15, 20);

    viewport.showAll();
    expectRange(viewport.timeRange(points), 2, 20);
}

TEST(PlotViewportTest, PanningStopsFollowingAndZoomKeepsTheTimeUnderTheMouse)
{
    PlotViewport viewport;
    PointHistory points = pointsFrom(0, 100, 101);
    viewport.zoom(0.5, 0, points);  // following: 50 to 100
    viewport.pan(-10, points);
    EXPECT_FALSE(viewport.following());
    // A pan of -10 moves 50..100 to 40..90.
    expectRange(viewport.timeRange(points), 40, 90);
    points.append({200, 1});
    expectRange(viewport.timeRange(points), 40, 90);  // new points do not move it

    viewport.zoom(0.5, 65, points);  // 65 stays where it was on screen: half-way
    // 65 lies half-way in 40..90; halving the span to 25 keeps it half-way: 65 ± 12.5.
    expectRange(viewport.timeRange(points), 52.5, 77.5);
    viewport.zoom(2, 52.5, points);  // at the left edge
    // The anchor at the left edge stays put while the span doubles to 50; points reach 200, so
    // nothing is cut.
    expectRange(viewport.timeRange(points), 52.5, 102.5);

    // Zoom stops at a millisecond; nonsense changes nothing.
    viewport.zoom(1e-9, 60, points);
    EXPECT_NEAR(viewport.timeRange(points).span(), PlotViewport::kMinSpan, 1e-12);
    viewport.zoom(1000, 60, points);
    const TimeRange before = viewport.timeRange(points);
    viewport.zoom(NAN, 0, points);
    viewport.zoom(-1, 0, points);
    viewport.pan(INFINITY, points);
    // A NaN or negative factor and an infinite pan each leave the range as it was.
    expectRange(viewport.timeRange(points), before.from, before.to);

    // Follow again: the same span, ending at the newest point.
    viewport.setFollowing(true, points);
    // Following again keeps the span and moves it to end at the newest point, 200; turning it off
    // leaves it there.
    expectRange(viewport.timeRange(points), 200 - before.span(), 200);
    viewport.setFollowing(false, points);
    expectRange(viewport.timeRange(points), 200 - before.span(), 200);
}

TEST(PlotViewportTest, ZoomAndPanStayWithinThePoints)
{
    PointHistory none(1000);
    PointHistory lone(1000);
    lone.append({7, 1});
    const PointHistory many = pointsFrom(2, 12, 11);
    struct Case {
        const char* name;
        const PointHistory& points;
        TimeRange all;
    };
    const Case cases[] = {
        {"no points", none, PlotViewport::kEmptyTime},
        {"one point", lone, {6, 7}},
        {"many points", many, {2, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no points kEmptyTime, with one the second before it, with many their first to last
        // time.
        expectRange(PlotViewport::allTime(c.points), c.all.from, c.all.to);
        // 200 notches of the wheel out, following and not, at either edge;
        // drags far beyond either end.
        for (const bool follow : {true, false}) {
            for (const double anchor : {c.all.from, c.all.to, -1e9}) {
                PlotViewport viewport;
                // Zooming in first gives the 200 notches out something to undo; 1.25 to the 200th
                // is far beyond any span, so the range must stop at all the points.
                viewport.zoom(0.1, c.all.to, c.points);
                viewport.setFollowing(follow, c.points);
                for (int notch = 0; notch < 200; ++notch)
                    viewport.zoom(1.25, anchor, c.points);
                expectRange(viewport.timeRange(c.points), c.all.from, c.all.to);
                viewport.zoom(0.5, anchor, c.points);
                const double span = viewport.timeRange(c.points).span();
                // A pan of a billion seconds either way keeps the span and stops with its edge on
                // the first or the last point.
                viewport.pan(-1e9, c.points);
                expectRange(viewport.timeRange(c.points), c.all.from, c.all.from + span);
                viewport.pan(1e9, c.points);
                expectRange(viewport.timeRange(c.points), c.all.to - span, c.all.to);
            }
        }
    }

    // Following a zoomed span shows no more than the points there are, and
    // the whole span once they reach it.
    PlotViewport viewport;
    PointHistory growing(1000);
    growing.append({0, 1});
    growing.append({10, 1});
    // The span halves from 10 to 5; after the clear, 100 and 102 cover only 2 seconds, so
    // following shows just them, and with 120 the span of 5 fits: 115 to 120.
    viewport.zoom(0.5, 10, growing);
    growing.clear();
    growing.append({100, 1});
    growing.append({102, 1});
    expectRange(viewport.timeRange(growing), 100, 102);
    growing.append({120, 1});
    expectRange(viewport.timeRange(growing), 115, 120);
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
    // 5 % of the extent goes on each side: 100..200 gives 95..205, while with a low of 0 the
    // margin goes only above, 255 × 1.05 = 267.75. A single value 7 widens by 1 each way and 1000
    // by 5 % of itself, and the largest doubles keep a finite span.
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
    // Equal, reversed, NaN and infinite bounds are all refused, leaving -5..300 in place.
    for (const ValueRange bad : {ValueRange{5, 5}, ValueRange{9, 1}, ValueRange{NAN, 1}, ValueRange{0, INFINITY}})
        EXPECT_FALSE(viewport.setFixedValues(bad));
    EXPECT_EQ(viewport.valueRange(std::nullopt).high, 300);  // unchanged
    viewport.setAutoValues();
    // Fitting again: 100..200 gives 95 as before.
    EXPECT_EQ(viewport.valueRange(ValueRange{100, 200}).low, 95);
}

/*
 * Checks PointHistory, a ring of Points kept oldest first. The cases fill it past capacity and
 * check that only the oldest points go and that received and dropped count what came and what was
 * lost. They also check that a new capacity keeps the newest points and that stored times never
 * decrease, so lowerBound and upperBound can search. A stillView must show a fixed set of points
 * while holding no memory of its own.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/pointhistory.h"

using namespace nubric;

namespace {

// Lists the kept values in index order, where index 0 is the oldest point kept.
std::vector<double> values(const PointHistory& history)
{
    std::vector<double> result;
    for (std::size_t i = 0; i < history.size(); ++i)
        result.push_back(history[i].value);
    return result;
}

// Times rise by half a second and values count 0, 1, 2, ..., so a point's value tells when it came
// in.
PointHistory ramp(std::size_t capacity, int count)
{
    PointHistory history(capacity);
    for (int i = 0; i < count; ++i)
        history.append({i * 0.5, static_cast<double>(i)});
    return history;
}

}  // namespace

TEST(PointHistoryTest, AFullRingDropsExactlyTheOldest)
{
    PointHistory history(1000);
    EXPECT_EQ(history.capacity(), 1000u);
    for (int i = 0; i < 1000; ++i)
        history.append({static_cast<double>(i), static_cast<double>(i)});
    EXPECT_EQ(history.size(), 1000u);
    EXPECT_EQ(history.dropped(), 0u);

    // Another 1503 points into a full ring of 1000 push out the first 1503, so index 0 holds point
    // 1503 and the newest is 2502.
    for (int i = 1000; i < 2503; ++i)
        history.append({static_cast<double>(i), static_cast<double>(i)});
    EXPECT_EQ(history.size(), 1000u);
    EXPECT_EQ(history.received(), 2503u);
    EXPECT_EQ(history.dropped(), 1503u);
    for (std::size_t i = 0; i < history.size(); ++i)
        ASSERT_EQ(history[i], (Point{1503.0 + static_cast<double>(i), 1503.0 + static_cast<double>(i)})) << i;
    EXPECT_EQ(history.newest().value, 2502);

    // clear() resets the received and dropped counts as well as the points.
    history.clear();
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.received(), 0u);
    EXPECT_EQ(history.dropped(), 0u);
    history.append({3, 4});
    EXPECT_EQ(values(history), std::vector<double>{4});
}

TEST(PointHistoryTest, TheDefaultKeepsAHundredThousandPointsInRoomTakenAsTheyCome)
{
    PointHistory history;
    EXPECT_EQ(history.capacity(), 100'000u);
    // heldBytes() is 0 before the first append, so room is taken as points arrive. After 100001
    // appends it is exactly one full ring of Points.
    EXPECT_EQ(history.heldBytes(), 0u);
    for (int i = 0; i < 100'001; ++i)
        history.append({static_cast<double>(i), static_cast<double>(i)});
    EXPECT_EQ(history.dropped(), 1u);
    EXPECT_EQ(history[0].value, 1);
    EXPECT_EQ(history.heldBytes(), 100'000 * sizeof(Point));
}

TEST(PointHistoryTest, ANewCapacityKeepsTheNewestPoints)
{
    PointHistory history = ramp(2000, 2500);  // 500..2499 kept
    // Shrinking from 2000 to 1200 keeps the newest values, 1300 to 2499. The 800 cut away are
    // added to the 500 already dropped, giving 1300.
    history.setCapacity(1200);
    EXPECT_EQ(history.capacity(), 1200u);
    EXPECT_EQ(history.size(), 1200u);
    EXPECT_EQ(history[0].value, 1300);
    EXPECT_EQ(history.newest().value, 2499);
    EXPECT_EQ(history.dropped(), 1300u);

    history.setCapacity(5000);  // growing keeps all
    EXPECT_EQ(history.size(), 1200u);
    EXPECT_EQ(history[0].value, 1300);
    history.append({5000, -1});
    EXPECT_EQ(history.newest().value, -1);
    EXPECT_EQ(history.size(), 1201u);
    for (int i = 0; i < 4000; ++i)  // fills the larger ring and goes round it
        history.append({5001.0 + i, static_cast<double>(i)});
    EXPECT_EQ(history.size(), 5000u);
    // The 1201 held plus 4000 new make 5201, so the 201 oldest go and the first kept value is 1300
    // + 201 = 1501.
    EXPECT_EQ(history[0].value, 1501);
    EXPECT_EQ(history.newest().value, 3999);

    // Capacities below kMinCapacity or above kMaxCapacity are clamped, both here and in the
    // constructor, and the newest point survives the shrink.
    history.setCapacity(1);  // clamped
    EXPECT_EQ(history.capacity(), PointHistory::kMinCapacity);
    EXPECT_EQ(history.newest().value, 3999);
    EXPECT_EQ(PointHistory(0).capacity(), PointHistory::kMinCapacity);
    EXPECT_EQ(PointHistory(1'000'000'000).capacity(), PointHistory::kMaxCapacity);
}

TEST(PointHistoryTest, TimesNeverGoBackSoSearchesWork)
{
    PointHistory history(1000);
    // A NaN time, or one earlier than the last, is stored as the last time; the first NaN becomes
    // 0. This keeps times sorted.
    history.append({NAN, 1});
    history.append({2, 2});
    history.append({1, 3});    // earlier: stored at 2
    history.append({NAN, 4});  // no time: stored at 2
    history.append({5, 5});
    std::vector<double> times;
    for (std::size_t i = 0; i < history.size(); ++i)
        times.push_back(history[i].time);
    EXPECT_EQ(times, (std::vector<double>{0, 2, 2, 2, 5}));

    struct Case {
        double time;
        std::size_t lower, upper;
    };
    // lowerBound gives the first index whose time is not below the one asked, and upperBound the
    // first whose time is above it. With three points at time 2, asking for 2 gives 1 and 4, and
    // NaN gives 0 for both.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {2, 1, 4}, {3, 4, 4}, {5, 4, 5}, {9, 5, 5}, {NAN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(history.lowerBound(c.time), c.lower);
        EXPECT_EQ(history.upperBound(c.time), c.upper);
    }
}

TEST(PointHistoryTest, AStillViewShowsThePointsSoFarWithoutACopy)
{
    PointHistory history = ramp(PointHistory::kDefaultCapacity, 5);
    EXPECT_GT(history.heldBytes(), 0u);
    // The view holds no room of its own, and neither does a view of a view: both report
    // heldBytes() of 0.
    const PointHistory view = PointHistory::stillView(history);
    EXPECT_EQ(view.heldBytes(), 0u);
    EXPECT_EQ(PointHistory::stillView(view).heldBytes(), 0u);

    // Later points are kept but not shown; the view searches as the history does.
    history.append({10, 99});
    EXPECT_EQ(values(view), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(view.received(), 5u);
    EXPECT_EQ(view.newest().value, 4);
    EXPECT_EQ(view.capacity(), history.capacity());
    // Searches stop at the view's five points, so upperBound(100) is 5 though the history holds a
    // sixth; lowerBound(1.0) finds time 1.0 at index 2.
    EXPECT_EQ(view.upperBound(100), 5u);
    EXPECT_EQ(view.lowerBound(1.0), 2u);
}

TEST(PointHistoryTest, AStillViewLosesOnlyWhatTheRingDropsForRoom)
{
    PointHistory history = ramp(1000, 1000);
    const PointHistory view = PointHistory::stillView(history);
    // Another 300 points into the full ring push out values 0 to 299, which the view loses too,
    // leaving 300 to 999.
    for (int i = 1000; i < 1300; ++i)
        history.append({i * 0.5, static_cast<double>(i)});
    ASSERT_EQ(view.size(), 700u);
    EXPECT_EQ(view[0].value, 300);
    EXPECT_EQ(view.newest().value, 999);
    EXPECT_EQ(view.dropped(), 300u);

    // Past everything it showed: empty, not the newer points; so after a clear.
    for (int i = 1300; i < 2500; ++i)
        history.append({i * 0.5, static_cast<double>(i)});
    EXPECT_TRUE(view.empty());
    PointHistory cleared = ramp(1000, 10);
    const PointHistory beforeClear = PointHistory::stillView(cleared);
    // A clear also empties an earlier view, and points appended afterwards do not reappear in it.
    cleared.clear();
    cleared.append({1, 1});
    EXPECT_TRUE(beforeClear.empty());
}

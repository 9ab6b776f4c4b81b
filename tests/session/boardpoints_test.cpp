#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/boardpoints.h"

using namespace nubric;

TEST(BoardPointsTest, AnnouncesEveryPointAsKeptAndEveryClear)
{
    BoardPoints points(PointHistory::kMinCapacity);
    std::vector<std::string> heard;
    QObject::connect(&points, &BoardPoints::appended, [&](const Point& point) {
        heard.push_back("appended " + std::to_string(point.time) + " " + std::to_string(point.value));
        // Told once the point is in: a listener reads it there.
        EXPECT_EQ(points.history().newest(), point);
    });
    QObject::connect(&points, &BoardPoints::cleared, [&] {
        heard.push_back("cleared");
        EXPECT_TRUE(points.history().empty());
    });
    QObject::connect(&points, &BoardPoints::capacityChanged, [&] {
        heard.push_back("capacity " + std::to_string(points.history().capacity()));
    });

    points.append({2.0, 7, 0});
    points.append({1.0, 8, 0});  // a time that goes back is stored as the newest one's, and said so
    points.setCapacity(PointHistory::kMinCapacity);  // unchanged: nothing to say
    points.setCapacity(5000);
    points.clear();
    EXPECT_EQ(heard, (std::vector<std::string>{"appended 2.000000 7.000000", "appended 2.000000 8.000000",
                                               "capacity 5000", "cleared"}));
}

TEST(BoardPointsTest, DealsEachPointToItsSeriesAndKnowsHowManyAreKept)
{
    BoardPoints points(PointHistory::kMinCapacity);
    std::vector<int> heard;
    QObject::connect(&points, &BoardPoints::appended,
                     [&](const Point& point) { heard.push_back(point.series); });
    points.series().setCount(3);
    for (int i = 0; i < 5; ++i)
        points.append({i * 0.1, 1.0 * i, 0, 7});  // a series given is not taken
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(points.history()[4].series, 1);
    EXPECT_EQ(points.seriesShown(), 3);

    // Fewer values from now on: the points of the third are still kept, and
    // shown. The sixth number of the session is the second of two.
    points.series().setCount(2);
    EXPECT_EQ(points.seriesShown(), 3);
    points.append({1, 1, 0});
    EXPECT_EQ(heard.back(), 1);
    // A clear forgets the points, not where the board is in its round.
    points.clear();
    EXPECT_EQ(points.seriesShown(), 2);
    points.append({2, 1, 0});
    EXPECT_EQ(heard.back(), 0);
    points.append({2.1, 1, 0});
    EXPECT_EQ(heard.back(), 1);
}

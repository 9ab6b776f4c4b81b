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

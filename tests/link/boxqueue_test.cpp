#include <string>

#include <gtest/gtest.h>

#include "link/boxqueue.h"

using namespace nubric;

namespace {

void push(BoxQueue& queue, std::string_view bytes)
{
    for (const char c : bytes)
        queue.push(static_cast<std::uint8_t>(c));
}

std::string pop(BoxQueue& queue, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count && !queue.empty(); ++i)
        bytes += static_cast<char>(queue.pop());
    return bytes;
}

}  // namespace

TEST(BoxQueueTest, AFullQueueSkipsWholeNumbersUntilTheBoxHasCaughtUp)
{
    BoxQueue queue(8);
    push(queue, "12\r34\r56");  // full
    push(queue, "7\r");         // 567 goes, with the 56 queued
    push(queue, "8\r9");        // skipping: 8, and 9 arriving
    EXPECT_EQ(queue.size(), 6u);
    EXPECT_EQ(queue.takeSkipped(), 0u);  // the box has not caught up
    EXPECT_EQ(pop(queue, 6), "12\r34\r");

    // The count comes where the numbers would have been; the one still
    // arriving counts, and its rest goes.
    EXPECT_EQ(queue.takeSkipped(), 3u);
    EXPECT_EQ(queue.takeSkipped(), 0u);
    push(queue, "0\r1\r");
    EXPECT_EQ(pop(queue, 8), "1\r");
    EXPECT_EQ(queue.skipped(), 3u);

    // Numbers without digits show nothing, so they count for nothing, and
    // one arriving without digits so far is taken from where it is.
    BoxQueue junk(4);
    push(junk, "1\r2\r\r\rx\ry");
    EXPECT_EQ(pop(junk, 4), "1\r2\r");
    EXPECT_EQ(junk.takeSkipped(), 0u);
    push(junk, "5\r");
    EXPECT_EQ(pop(junk, 4), "5\r");
    EXPECT_EQ(junk.skipped(), 0u);
}

TEST(BoxQueueTest, ANumberLongerThanTheQueueGoesFromWhereTheBoxIs)
{
    BoxQueue queue(4);
    push(queue, "1234");
    EXPECT_EQ(pop(queue, 1), "1");
    push(queue, "56");  // no room for the 6: the rest of 123456... goes
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.takeSkipped(), 1u);
    push(queue, "6\r7\r");
    EXPECT_EQ(pop(queue, 4), "7\r");
}

TEST(BoxQueueTest, StartingAfreshDropsTheRestOfTheNumberInShow)
{
    BoxQueue queue(16);
    push(queue, "123\r45\r");
    EXPECT_EQ(pop(queue, 1), "1");
    queue.dropNumberInShow();
    EXPECT_EQ(pop(queue, 3), "45\r");

    // Its rest still to come.
    push(queue, "67");
    EXPECT_EQ(pop(queue, 2), "67");
    queue.dropNumberInShow();
    push(queue, "8\r9\r");
    EXPECT_EQ(pop(queue, 4), "9\r");

    // Between numbers, and with only bytes that are no digits shown, nothing goes.
    push(queue, "x1\r2\r");
    EXPECT_EQ(pop(queue, 1), "x");
    queue.dropNumberInShow();
    EXPECT_EQ(pop(queue, 2), "1\r");
    queue.dropNumberInShow();
    EXPECT_EQ(pop(queue, 2), "2\r");
    EXPECT_EQ(queue.skipped(), 0u);
}

TEST(BoxQueueTest, ClearForgetsTheSkipping)
{
    BoxQueue queue(2);
    push(queue, "1\r2\r3");
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.takeSkipped(), 0u);
    push(queue, "4\r");
    EXPECT_EQ(pop(queue, 2), "4\r");
}

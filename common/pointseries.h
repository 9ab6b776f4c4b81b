#pragma once

#include <cstdint>
#include <optional>

#include "common/point.h"

namespace nubric {

// Deals the numbers a board prints in turn to their series: with a count of
// k, the n-th number of a session goes to series n mod k, whatever counts
// were set on the way, so a count changed and changed back puts every value
// on its own curve again. A new session starts again at the first series,
// and so, when re-sync is on, does a number after a pause longer than the
// re-sync gap: a board that restarted does not shift the series.
class PointSeries {
public:
    static constexpr int kMaxCount = 8;
    static constexpr double kDefaultResyncGap = 0.5;

    // How many values the board prints in turn, clamped to 1..kMaxCount.
    // The numbers are still counted from the start of the session.
    void setCount(int count);
    int count() const { return m_count; }
    // A pause longer than gap seconds restarts at the first series; none (or
    // a gap that is no positive number) is off.
    void setResyncGap(std::optional<double> gap);
    std::optional<double> resyncGap() const { return m_gap; }

    // The series of the next number, which arrived at point's time in its session.
    std::uint8_t next(const Point& point);

private:
    int m_count = 1;
    std::optional<double> m_gap;
    // Numbers dealt since the session started (or the last re-sync).
    std::uint64_t m_numbers = 0;
    std::optional<Point> m_last;
};

}  // namespace nubric

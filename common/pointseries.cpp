/*
 * Gives each incoming number a series from a running count of numbers since the session began or
 * since the last pause longer than the re-sync gap. The count runs on regardless of the series
 * count, which only takes its remainder.
 */
#include "common/pointseries.h"

#include <algorithm>
#include <cmath>

namespace nubric {

void PointSeries::setCount(int count)
{
    m_count = std::clamp(count, 1, kMaxCount);
}

void PointSeries::setResyncGap(std::optional<double> gap)
{
    m_gap = gap && std::isfinite(*gap) && *gap > 0 ? gap : std::nullopt;
}

std::uint8_t PointSeries::next(const Point& point)
{
    const bool newSession = m_last && m_last->session != point.session;
    // A NaN time compares false and restarts nothing.
    const bool paused = m_last && m_gap && point.time - m_last->time > *m_gap;
    if (newSession || paused)
        m_numbers = 0;
    // With a count of 3, numbers 0 to 4 go to series 0, 1, 2, 0, 1.
    const auto series = static_cast<std::uint8_t>(m_numbers % static_cast<std::uint64_t>(m_count));
    ++m_numbers;
    m_last = point;
    return series;
}

}  // namespace nubric

#include "common/pointhistory.h"

#include <algorithm>
#include <cmath>

namespace nubric {

PointHistory::PointHistory(std::size_t capacity)
    : m_points(std::clamp(capacity, kMinCapacity, kMaxCapacity))
{
}

void PointHistory::append(Point point)
{
    const double newestTime = m_size > 0 ? newest().time : 0.0;
    // Also keeps a NaN time from spoiling the order the searches rely on.
    if (std::isnan(point.time) || (m_size > 0 && point.time < newestTime))
        point.time = newestTime;
    if (m_size < m_points.size()) {
        m_points[(m_first + m_size) % m_points.size()] = point;
        ++m_size;
    } else {
        m_points[m_first] = point;
        m_first = (m_first + 1) % m_points.size();
    }
    ++m_received;
}

void PointHistory::clear()
{
    m_first = 0;
    m_size = 0;
    m_received = 0;
}

void PointHistory::setCapacity(std::size_t capacity)
{
    capacity = std::clamp(capacity, kMinCapacity, kMaxCapacity);
    if (capacity == m_points.size())
        return;
    const std::size_t kept = std::min(m_size, capacity);
    std::vector<Point> points(capacity);
    for (std::size_t i = 0; i < kept; ++i)
        points[i] = (*this)[m_size - kept + i];
    m_points = std::move(points);
    m_first = 0;
    m_size = kept;
}

std::size_t PointHistory::lowerBound(double time) const
{
    std::size_t low = 0;
    std::size_t high = m_size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if ((*this)[middle].time < time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::size_t PointHistory::upperBound(double time) const
{
    std::size_t low = 0;
    std::size_t high = m_size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if ((*this)[middle].time <= time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace nubric

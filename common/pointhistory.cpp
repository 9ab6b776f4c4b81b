#include "common/pointhistory.h"

#include <algorithm>
#include <cmath>

namespace nubric {

PointHistory::PointHistory(std::size_t capacity) : m_capacity(std::clamp(capacity, kMinCapacity, kMaxCapacity))
{
}

PointHistory PointHistory::stillView(const PointHistory& source)
{
    PointHistory view(0);
    view.m_source = source.m_source ? source.m_source : &source;
    view.m_shownReceived = source.received();
    return view;
}

std::uint64_t PointHistory::viewReceived() const
{
    // A clear since restarts the count below the one shown: nothing is left then.
    const std::uint64_t now = m_source->received();
    return now < m_shownReceived ? 0 : m_shownReceived;
}

std::size_t PointHistory::viewSize() const
{
    // The source's oldest kept point is number received - size: the view's
    // points are those of the source's below its count.
    const std::uint64_t oldest = m_source->received() - m_source->size();
    const std::uint64_t shown = viewReceived();
    return shown > oldest ? static_cast<std::size_t>(shown - oldest) : 0;
}

void PointHistory::append(Point point)
{
    if (m_source)
        return;
    const double newestTime = m_size > 0 ? newest().time : 0.0;
    // Also keeps a NaN time from spoiling the order the searches rely on.
    if (std::isnan(point.time) || (m_size > 0 && point.time < newestTime))
        point.time = newestTime;
    if (m_size < m_capacity) {
        // Doubling, but never past the capacity: at ten million points an
        // overshoot would be hundreds of megabytes nobody asked to keep.
        if (m_points.size() == m_points.capacity())
            m_points.reserve(std::min(m_capacity, std::max<std::size_t>(1024, m_points.size() * 2)));
        m_points.push_back(point);
        ++m_size;
    } else {
        m_points[m_first] = point;
        m_first = (m_first + 1) % m_points.size();
    }
    ++m_received;
}

void PointHistory::clear()
{
    if (m_source)
        return;
    m_points.clear();
    m_first = 0;
    m_size = 0;
    m_received = 0;
}

void PointHistory::setCapacity(std::size_t capacity)
{
    capacity = std::clamp(capacity, kMinCapacity, kMaxCapacity);
    if (m_source || capacity == m_capacity)
        return;
    const std::size_t kept = std::min(m_size, capacity);
    std::vector<Point> points;
    points.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        points.push_back((*this)[m_size - kept + i]);
    m_points = std::move(points);
    m_capacity = capacity;
    m_first = 0;
    m_size = kept;
}

std::size_t PointHistory::lowerBound(double time) const
{
    std::size_t low = 0;
    std::size_t high = size();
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
    std::size_t high = size();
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

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/point.h"

namespace nubric {

// The points of a terminal session, oldest first, in a ring of fixed
// capacity: a new point beyond it drops the oldest one. Times never go back,
// so the points stay sorted by time for searches.
class PointHistory {
public:
    static constexpr std::size_t kDefaultCapacity = 100'000;
    static constexpr std::size_t kMinCapacity = 1'000;
    static constexpr std::size_t kMaxCapacity = 10'000'000;

    explicit PointHistory(std::size_t capacity = kDefaultCapacity);

    // Adds the newest point, dropping the oldest when full. A time earlier
    // than the newest one's (or no number) is stored as the newest one's.
    void append(Point point);
    // Forgets every point and the counts.
    void clear();
    // Keeps at most the given number (clamped to kMinCapacity..kMaxCapacity)
    // from now on; the newest points stay, the dropped ones are counted.
    void setCapacity(std::size_t capacity);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_points.size(); }
    // The i-th kept point, 0 the oldest; i must be below size().
    const Point& operator[](std::size_t i) const { return m_points[(m_first + i) % m_points.size()]; }
    const Point& newest() const { return (*this)[m_size - 1]; }
    // Points appended since the last clear, kept or not.
    std::uint64_t received() const { return m_received; }
    // Points dropped to make room since the last clear.
    std::uint64_t dropped() const { return m_received - m_size; }

    // The index of the first kept point whose time is not below time (size() if none).
    std::size_t lowerBound(double time) const;
    // The index of the first kept point whose time is above time (size() if none).
    std::size_t upperBound(double time) const;

private:
    std::vector<Point> m_points;
    std::size_t m_first = 0;
    std::size_t m_size = 0;
    std::uint64_t m_received = 0;
};

}  // namespace nubric

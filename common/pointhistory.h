#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/point.h"

namespace nubric {

// The points of a terminal session, oldest first, in a ring of fixed
// capacity: a new point beyond it drops the oldest one. Times never go back,
// so the points stay sorted by time for searches. The ring's storage grows
// with the points up to the capacity: a window that never plots holds none.
//
// A still view (stillView) holds no points of its own: it shows another
// history's points as far as they had come when it was made, less those the
// ring has dropped for room since. It changes nothing and is not changed.
class PointHistory {
public:
    static constexpr std::size_t kDefaultCapacity = 100'000;
    static constexpr std::size_t kMinCapacity = 1'000;
    static constexpr std::size_t kMaxCapacity = 10'000'000;

    explicit PointHistory(std::size_t capacity = kDefaultCapacity);
    // The points of source received so far, without a copy; source must
    // outlive the view, which is made anew after a clear of source.
    static PointHistory stillView(const PointHistory& source);

    // Adds the newest point, dropping the oldest when full. A time earlier
    // than the newest one's (or no number) is stored as the newest one's.
    void append(Point point);
    // Forgets every point and the counts.
    void clear();
    // Keeps at most the given number (clamped to kMinCapacity..kMaxCapacity)
    // from now on; the newest points stay, the dropped ones are counted.
    void setCapacity(std::size_t capacity);

    std::size_t size() const { return m_source ? viewSize() : m_size; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return m_source ? m_source->capacity() : m_capacity; }
    // The i-th kept point, 0 the oldest; i must be below size().
    const Point& operator[](std::size_t i) const
    {
        return m_source ? (*m_source)[i] : m_points[(m_first + i) % m_points.size()];
    }
    const Point& newest() const { return (*this)[size() - 1]; }
    // Points appended since the last clear, kept or not.
    std::uint64_t received() const { return m_source ? viewReceived() : m_received; }
    // Points dropped to make room since the last clear.
    std::uint64_t dropped() const { return received() - size(); }
    // Bytes of point storage this history holds itself: none for a still view.
    std::size_t heldBytes() const { return m_points.capacity() * sizeof(Point); }

    // The index of the first kept point whose time is not below time (size() if none).
    std::size_t lowerBound(double time) const;
    // The index of the first kept point whose time is above time (size() if none).
    std::size_t upperBound(double time) const;

private:
    std::uint64_t viewReceived() const;
    std::size_t viewSize() const;

    // Until the ring is full, m_first is 0 and m_points holds exactly the
    // kept points; from then on it holds m_capacity of them.
    std::vector<Point> m_points;
    std::size_t m_capacity = 0;
    // A still view's history, and how many points it had received then.
    const PointHistory* m_source = nullptr;
    std::uint64_t m_shownReceived = 0;
    std::size_t m_first = 0;
    std::size_t m_size = 0;
    std::uint64_t m_received = 0;
};

}  // namespace nubric

#include "session/boardpoints.h"

namespace nubric {

BoardPoints::BoardPoints(std::size_t capacity, QObject* parent) : QObject(parent), m_history(capacity)
{
}

void BoardPoints::append(const Point& point)
{
    Point dealt = point;
    dealt.series = m_series.next(point);
    m_widest = std::max(m_widest, dealt.series + 1);
    m_history.append(dealt);
    emit appended(m_history.newest());
}

void BoardPoints::clear()
{
    m_history.clear();
    m_widest = 1;
    // The board goes on where it was in its round: the next number keeps its curve.
    emit cleared();
}

void BoardPoints::setCapacity(std::size_t capacity)
{
    const std::size_t before = m_history.capacity();
    m_history.setCapacity(capacity);
    if (m_history.capacity() != before)
        emit capacityChanged();
}

}  // namespace nubric

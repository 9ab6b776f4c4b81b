#include "session/boardpoints.h"

namespace nubric {

BoardPoints::BoardPoints(std::size_t capacity, QObject* parent) : QObject(parent), m_history(capacity)
{
}

void BoardPoints::append(const Point& point)
{
    m_history.append(point);
    emit appended(m_history.newest());
}

void BoardPoints::clear()
{
    m_history.clear();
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

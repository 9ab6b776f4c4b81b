#include "link/boxqueue.h"

#include <algorithm>

#include "link/boardnumbers.h"

namespace nubric {

namespace {

bool isDigit(std::uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

}  // namespace

BoxQueue::BoxQueue(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

void BoxQueue::push(std::uint8_t byte)
{
    const bool ends = byte == BoardNumbers::kEndOfNumber;
    if (m_taking == Taking::Bytes && m_bytes.size() == m_capacity) {
        // The number arriving goes whole: what of it the box has not shown yet leaves the queue.
        m_bytes.erase(m_bytes.end() - static_cast<std::ptrdiff_t>(m_arrivingQueued), m_bytes.end());
        m_arrivingQueued = 0;
        m_taking = Taking::Skipping;
    }
    switch (m_taking) {
    case Taking::Bytes:
        m_bytes.push_back(byte);
        if (ends) {
            startNumber();
        } else {
            ++m_arrivingQueued;
            m_arrivingDigits = m_arrivingDigits || isDigit(byte);
        }
        return;
    case Taking::Skipping:
        m_arrivingDigits = m_arrivingDigits || isDigit(byte);
        if (ends) {
            m_skippedHere += m_arrivingDigits ? 1 : 0;
            startNumber();
        }
        return;
    case Taking::RestOfNumber:
        if (ends) {
            m_taking = Taking::Bytes;
            startNumber();
        }
        return;
    }
}

std::uint64_t BoxQueue::takeSkipped()
{
    if (m_taking != Taking::Skipping || !m_bytes.empty())
        return 0;
    std::uint64_t count = m_skippedHere;
    m_skippedHere = 0;
    m_inNumber = false;
    // A number half arrived counts now, and its rest goes; without digits so
    // far, nothing of it would have shown: it is taken from here.
    if (m_arrivingDigits) {
        ++count;
        m_taking = Taking::RestOfNumber;
    } else {
        m_taking = Taking::Bytes;
    }
    startNumber();
    m_skippedTotal += count;
    return count;
}

std::uint8_t BoxQueue::pop()
{
    if (m_bytes.empty())
        return 0;
    const std::uint8_t byte = m_bytes.front();
    m_bytes.pop_front();
    m_arrivingQueued = std::min(m_arrivingQueued, m_bytes.size());
    if (byte == BoardNumbers::kEndOfNumber)
        m_inNumber = false;
    else if (isDigit(byte))
        m_inNumber = true;
    return byte;
}

void BoxQueue::dropNumberInShow()
{
    while (m_inNumber && !m_bytes.empty())
        pop();
    if (!m_inNumber)
        return;
    m_inNumber = false;
    // Its end has not come yet; while skipping, it goes with the others.
    if (m_taking == Taking::Bytes) {
        m_taking = Taking::RestOfNumber;
        startNumber();
    }
}

void BoxQueue::clear()
{
    m_bytes.clear();
    m_taking = Taking::Bytes;
    m_skippedHere = 0;
    m_inNumber = false;
    startNumber();
}

void BoxQueue::startNumber()
{
    m_arrivingQueued = 0;
    m_arrivingDigits = false;
}

}  // namespace nubric

/*
 * A ring buffer: m_first indexes the oldest byte, and positions wrap modulo the capacity.
 */
#include "link/bytequeue.h"

#include <algorithm>

namespace nubric {

ByteQueue::ByteQueue(std::size_t capacity) : m_bytes(std::max<std::size_t>(capacity, 1)) {}

void ByteQueue::push(std::uint8_t byte)
{
    // When full, the oldest byte is dropped and counted first. With capacity 3 and first 2, first
    // becomes 0 and the new byte lands at (0+2)%3 = 2.
    if (m_size == m_bytes.size()) {
        m_first = (m_first + 1) % m_bytes.size();
        --m_size;
        ++m_dropped;
    }
    m_bytes[(m_first + m_size) % m_bytes.size()] = byte;
    ++m_size;
}

std::uint8_t ByteQueue::pop()
{
    if (m_size == 0)
        return 0;
    const std::uint8_t byte = m_bytes[m_first];
    m_first = (m_first + 1) % m_bytes.size();
    --m_size;
    return byte;
}

}  // namespace nubric

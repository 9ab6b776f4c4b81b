#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nubric {

// A bounded first-in first-out queue of bytes. Like a receive buffer that
// overflows, a byte pushed onto a full queue drops the oldest one.
class ByteQueue {
public:
    explicit ByteQueue(std::size_t capacity);

    void push(std::uint8_t byte);
    // The oldest byte, removed; 0 from an empty queue.
    std::uint8_t pop();
    void clear() { m_first = 0; m_size = 0; }

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_bytes.size(); }
    // Bytes dropped for room since the queue was made.
    std::uint64_t dropped() const { return m_dropped; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_first = 0;
    std::size_t m_size = 0;
    std::uint64_t m_dropped = 0;
};

}  // namespace nubric

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace nubric {

// What the terminal box has still to show, bounded: the bytes received, and
// where numbers were skipped for want of room. A number is the bytes up to a
// byte 13. Once the queue is full, the number arriving goes whole (with its
// bytes already queued) and so does every later one until the box has shown
// all that waits; then the box gets the count of those skipped, and the
// queue takes bytes again from the start of the next number. So the box
// never runs the digits of two numbers together.
class BoxQueue {
public:
    explicit BoxQueue(std::size_t capacity);

    // A byte from the board: queued, or skipped with its number.
    void push(std::uint8_t byte);
    // Once the box has shown every byte before the skipped numbers: how many
    // numbers with digits went, and the skipping ends; 0 otherwise, or when
    // none went. A number still arriving then counts, and its rest goes too.
    // A number longer than the queue counts where the box stopped in it.
    std::uint64_t takeSkipped();
    // The oldest byte, removed; 0 from an empty queue.
    std::uint8_t pop();
    // The box starts afresh: the rest of a number it was half-way through
    // goes, so that the rest alone never shows as a number.
    void dropNumberInShow();
    void clear();

    // No byte waits (a count of skipped numbers may).
    bool empty() const { return m_bytes.empty(); }
    // Bytes waiting.
    std::size_t size() const { return m_bytes.size(); }
    std::size_t capacity() const { return m_capacity; }
    // Numbers skipped since the queue was made, counted as the box takes them.
    std::uint64_t skipped() const { return m_skippedTotal; }

private:
    enum class Taking { Bytes, Skipping, RestOfNumber };

    void startNumber();

    std::deque<std::uint8_t> m_bytes;
    std::size_t m_capacity;
    Taking m_taking = Taking::Bytes;
    // The number arriving: its bytes at the end of the queue, and whether it has digits.
    std::size_t m_arrivingQueued = 0;
    bool m_arrivingDigits = false;
    // Numbers with digits skipped since the skipping began.
    std::uint64_t m_skippedHere = 0;
    std::uint64_t m_skippedTotal = 0;
    // The box has shown digits of a number and not yet its end.
    bool m_inNumber = false;
};

}  // namespace nubric

#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace nubric::test {

// Asks the event loop of the thread that makes it to answer, from a thread of
// its own, every few milliseconds while it lives, and keeps how long each
// answer took, in milliseconds: a loop held up (by a device, a sleep) answers
// late. Run the loop meanwhile; answers still due when it goes are not counted.
class LoopProbe {
public:
    explicit LoopProbe(std::chrono::milliseconds every = std::chrono::milliseconds(5));
    ~LoopProbe();
    LoopProbe(const LoopProbe&) = delete;
    LoopProbe& operator=(const LoopProbe&) = delete;

    // The answers so far, oldest first; questions still unanswered count as
    // answered now.
    std::vector<double> latencies() const;
    double median() const;
    double worst() const;

private:
    using Clock = std::chrono::steady_clock;

    QObject m_receiver;
    mutable std::mutex m_mutex;
    std::vector<double> m_answered;
    std::vector<Clock::time_point> m_asked;  // unanswered questions
    std::atomic<bool> m_stop{false};
    std::thread m_asker;
};

}  // namespace nubric::test

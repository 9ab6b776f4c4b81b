#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace nubric::test {

// Asks the event loop of the thread that makes it to answer, from a thread of
// its own, every few milliseconds while it lives, and keeps how long each
// answer took, in milliseconds: a loop held up (by a device, a sleep) answers
// late. Run the loop meanwhile; questions still open count as answered now.
class LoopProbe final : public QObject {
    Q_OBJECT

public:
    explicit LoopProbe(std::chrono::milliseconds every = std::chrono::milliseconds(5));
    ~LoopProbe() override;
    LoopProbe(const LoopProbe&) = delete;
    LoopProbe& operator=(const LoopProbe&) = delete;

    // The answers so far, oldest first, then the questions open.
    std::vector<double> latencies() const;
    double median() const;
    double worst() const;

private:
    using Clock = std::chrono::steady_clock;

    // On the loop's thread: the oldest question open is answered.
    Q_INVOKABLE void answer();

    mutable std::mutex m_mutex;
    std::vector<double> m_answered;
    std::deque<Clock::time_point> m_asked;  // open questions, oldest first
    std::atomic<bool> m_stop{false};
    std::thread m_asker;
};

}  // namespace nubric::test

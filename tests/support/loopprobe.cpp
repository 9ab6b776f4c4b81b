/*
 * The asker thread stamps each question into m_asked under the mutex and queues answer() to the
 * probe's thread; answer() takes the oldest stamp and records its latency. latencies() counts
 * questions still open as aged up to now, so a loop that never runs shows a growing worst(). The
 * destructor stops and joins the asker before any member goes.
 */
#include "support/loopprobe.h"

#include <QMetaObject>
#include <algorithm>

namespace nubric::test {

LoopProbe::LoopProbe(std::chrono::milliseconds every)
{
    m_asker = std::thread([this, every] {
        while (!m_stop.load()) {
            {
                const std::lock_guard lock(m_mutex);
                m_asked.push_back(Clock::now());
            }
            // By name: the question itself waits under the lock, not in Qt's event.
            QMetaObject::invokeMethod(this, "answer", Qt::QueuedConnection);
            std::this_thread::sleep_for(every);
        }
    });
}

LoopProbe::~LoopProbe()
{
    m_stop.store(true);
    m_asker.join();
}

void LoopProbe::answer()
{
    const std::lock_guard lock(m_mutex);
    if (m_asked.empty())
        return;
    m_answered.push_back(std::chrono::duration<double, std::milli>(Clock::now() - m_asked.front()).count());
    m_asked.pop_front();
}

std::vector<double> LoopProbe::latencies() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<double> all = m_answered;
    const Clock::time_point now = Clock::now();
    for (const Clock::time_point asked : m_asked)
        all.push_back(std::chrono::duration<double, std::milli>(now - asked).count());
    return all;
}

double LoopProbe::median() const
{
    std::vector<double> all = latencies();
    if (all.empty())
        return 0;
    // With five values the middle index is 2; with four it is also 2, the upper of the two middle
    // values.
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    return all[all.size() / 2];
}

double LoopProbe::worst() const
{
    const std::vector<double> all = latencies();
    return all.empty() ? 0 : *std::max_element(all.begin(), all.end());
}

}  // namespace nubric::test

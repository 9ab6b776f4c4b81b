#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace nubric {

// A thread of its own that runs the jobs it is given, one after the other, in
// the order given, while whoever gives them goes on at once. The thread
// starts with the first job. Plain locks throughout, which ThreadSanitizer
// sees.
class JobThread {
public:
    JobThread() = default;
    // Runs every job given, then ends the thread.
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // From any thread.
    void post(std::function<void()> job);
    // Returns once every job given before has run.
    void waitForDone();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;  // a job runs now
    bool m_ending = false;
    std::thread m_thread;
};

}  // namespace nubric

#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace nubric {

// Calls handed from any thread to the thread this mailbox lives on, and run
// there, in the order handed, once its event loop gets to them. The calls
// travel in a queue under a lock of its own, so that the handing over is
// plain to ThreadSanitizer; Qt's event queue, which it cannot see into, only
// wakes the mailbox. Whoever posts must be done before the mailbox goes.
class Mailbox final : public QObject {
    Q_OBJECT

public:
    explicit Mailbox(QObject* parent = nullptr);

    // From any thread.
    void post(std::function<void()> call);

private:
    Q_INVOKABLE void deliver();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
    // A wake-up is on its way: the calls posted meanwhile go with it.
    bool m_woken = false;
};

}  // namespace nubric

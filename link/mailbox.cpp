/*
 * Keeps posted calls in a mutex-guarded queue and wakes the mailbox's thread with one queued call
 * of deliver. deliver then drains calls until the queue is empty.
 */
#include "link/mailbox.h"

#include <utility>

namespace nubric {

Mailbox::Mailbox(QObject* parent) : QObject(parent) {}

void Mailbox::post(std::function<void()> call)
{
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        // Only the first post since the last drain sends a wake-up.
        wake = !std::exchange(m_woken, true);
    }
    // By name, so that nothing of ours travels in Qt's event.
    if (wake)
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

void Mailbox::deliver()
{
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(m_mutex);
            if (m_calls.empty()) {
                // The flag is cleared under the lock, so a post that finds it clear sends a fresh
                // wake-up.
                m_woken = false;
                return;
            }
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        // Run outside the lock: a call may post again, and the loop picks that up.
        call();
    }
}

}  // namespace nubric

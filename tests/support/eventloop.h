#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <functional>

#include "support/deadline.h"

namespace nubric::test {

// Runs the event loop until done, or until the deadline has passed; whether done.
inline bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeviceDeadline)
{
    return waitUntil(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }, deadline);
}

// Runs the event loop for that long.
inline void runFor(std::chrono::milliseconds time)
{
    runUntil([] { return false; }, time);
}

// How long the call took, on the monotonic clock.
template <class Call>
std::chrono::milliseconds timed(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace nubric::test

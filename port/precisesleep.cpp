#include "port/precisesleep.h"

#include <chrono>
#include <cmath>

#include <poll.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace nubric {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kTimerSlackNanoseconds = 1000;
// Far beyond any pause the tool asks for; keeps the conversion to whole
// nanoseconds inside the range of its integer.
constexpr double kMaxSleepMilliseconds = 3'600'000.0;
// A sleeping thread wakes a tenth of a millisecond or more late on a busy
// machine; the last stretch is waited out awake instead. 255 pauses of 2 ms
// in one download would otherwise add up to a noticeable delay.
constexpr std::chrono::microseconds kAwake{250};

}  // namespace

void tightenTimerSlack()
{
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0UL, 0UL, 0UL);
#endif
}

void preciseSleep(double milliseconds, int wake)
{
    if (!(milliseconds > 0.0))  // also NaN
        return;
    const double capped = std::fmin(milliseconds, kMaxSleepMilliseconds);
    const auto deadline = Clock::now()
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(capped));
    // A deadline rather than a length: a signal cannot stretch the pause.
    for (auto now = Clock::now(); now < deadline - kAwake; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - kAwake - now).count();
        const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        pollfd watch{wake, POLLIN, 0};
        // A negative descriptor is not watched: a plain sleep.
        if (::ppoll(&watch, 1, &timeout, nullptr) > 0)
            return;
    }
    while (Clock::now() < deadline) {
    }
}

}  // namespace nubric

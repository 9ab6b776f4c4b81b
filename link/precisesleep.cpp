#include "link/precisesleep.h"

#include <cerrno>
#include <cmath>
#include <ctime>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace nubric {

namespace {

constexpr unsigned long kTimerSlackNanoseconds = 1000;
// Far beyond any pause the tool asks for; keeps the conversion to whole
// nanoseconds inside the range of its integer.
constexpr double kMaxSleepMilliseconds = 3'600'000.0;
constexpr double kNanosecondsPerMillisecond = 1'000'000.0;
constexpr long long kNanosecondsPerSecond = 1'000'000'000;
// A sleeping thread wakes a tenth of a millisecond or more late on a busy
// machine; the last stretch is waited out awake instead. 255 pauses of 2 ms
// in one download would otherwise add up to a noticeable delay.
constexpr long long kAwakeNanoseconds = 250'000;

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

timespec toTimespec(long long nanoseconds)
{
    timespec time{};
    time.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    time.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    return time;
}

}  // namespace

void tightenTimerSlack()
{
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0UL, 0UL, 0UL);
#endif
}

void preciseSleep(double milliseconds)
{
    if (!(milliseconds > 0.0))  // also NaN
        return;
    const double capped = std::fmin(milliseconds, kMaxSleepMilliseconds);
    const long long deadline = monotonicNow() + std::llround(capped * kNanosecondsPerMillisecond);

    // An absolute wake-up time: a signal cannot stretch the pause by restarting it.
    const timespec wake = toTimespec(deadline - kAwakeNanoseconds);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    while (monotonicNow() < deadline) {
    }
}

}  // namespace nubric

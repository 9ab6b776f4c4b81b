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
constexpr long kNanosecondsPerSecond = 1'000'000'000;
constexpr double kNanosecondsPerMillisecond = 1'000'000.0;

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
    const auto nanoseconds = static_cast<long long>(std::llround(capped * kNanosecondsPerMillisecond));

    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    deadline.tv_nsec += static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    if (deadline.tv_nsec >= kNanosecondsPerSecond) {
        deadline.tv_nsec -= kNanosecondsPerSecond;
        ++deadline.tv_sec;
    }
    // An absolute deadline: a signal cannot stretch the pause by restarting it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace nubric

/*
 * Seconds since steady_clock's epoch as a double, from one function-local static instance shared
 * by every caller.
 */
#include "common/clock.h"

#include <chrono>

namespace nubric {

double SteadyClock::seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Clock& steadyClock()
{
    static SteadyClock clock;
    return clock;
}

}  // namespace nubric

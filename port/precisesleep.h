#pragma once

#include <atomic>
#include <chrono>

namespace nubric {

// Asks the system to wake this thread's sleeps within about a microsecond of
// their deadline rather than the default slack of tens of microseconds.
void tightenTimerSlack();

// Sleeps for that many milliseconds on the monotonic clock, accurate to well
// under a millisecond, whatever signals interrupt it. Negative, zero or NaN:
// returns at once; the pause is capped at an hour.
void preciseSleep(double milliseconds);

// The same, unless interrupted turns true meanwhile: then it returns within
// about the slice it sleeps at a time. Whether the whole pause was taken.
bool preciseSleep(double milliseconds, const std::atomic<bool>& interrupted,
                  std::chrono::milliseconds slice = std::chrono::milliseconds(20));

}  // namespace nubric

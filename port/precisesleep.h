#pragma once

namespace nubric {

// Asks the system to wake this thread's sleeps within about a microsecond of
// their deadline rather than the default slack of tens of microseconds.
void tightenTimerSlack();

// Sleeps for that many milliseconds on the monotonic clock, accurate to well
// under a millisecond, whatever signals interrupt it. Negative, zero or NaN:
// returns at once; the pause is capped at an hour. Returns at once, too, when
// the descriptor wake (if one is given) is or becomes readable: a stop.
void preciseSleep(double milliseconds, int wake = -1);

}  // namespace nubric

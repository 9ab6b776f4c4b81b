#pragma once

namespace nubric {

// Where the terminal reads the time a number arrived: seconds on a clock that
// never goes back. Tests feed their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double seconds() = 0;
};

// The machine's monotonic clock.
class SteadyClock final : public Clock {
public:
    double seconds() override;
};

// The one steady clock the terminals share by default.
Clock& steadyClock();

}  // namespace nubric

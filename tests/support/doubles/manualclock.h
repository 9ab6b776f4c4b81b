#pragma once

#include "common/clock.h"

namespace nubric {

// A clock that shows what it is told, for tests and fuzzing.
class ManualClock final : public Clock {
public:
    double seconds() override { return m_seconds; }
    void set(double seconds) { m_seconds = seconds; }
    void advance(double seconds) { m_seconds += seconds; }

private:
    double m_seconds = 0;
};

}  // namespace nubric

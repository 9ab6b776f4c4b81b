#pragma once

#include <atomic>

#include "common/clock.h"

namespace nubric {

// A clock that shows what it is told, for tests and fuzzing; read on any
// thread (a channel reads it where it reads the port).
class ManualClock final : public Clock {
public:
    double seconds() override { return m_seconds.load(); }
    void set(double seconds) { m_seconds.store(seconds); }
    void advance(double seconds) { m_seconds.store(m_seconds.load() + seconds); }

private:
    std::atomic<double> m_seconds{0};
};

}  // namespace nubric

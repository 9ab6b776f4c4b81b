#pragma once

#include <chrono>
#include <thread>

namespace nubric::test {

// How long a test waits for a device before it calls the wait a failure:
// generous, since the machines that run the tests are shared and busy.
inline constexpr std::chrono::milliseconds kDeviceDeadline{5000};

// Calls step, then sleeps a moment, until done() holds or the deadline has
// passed; says whether done() held. A fixed number of rounds would end early
// on a busy machine, where each round takes longer than it should.
template <class Done, class Step>
bool waitUntil(Done done, Step step, std::chrono::milliseconds deadline = kDeviceDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace nubric::test

#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "editor/instructioneffect.h"

namespace nubric {

// The model's clock: simulated time since the program started, never the wall clock's.
using SimTime = std::chrono::nanoseconds;

// Everything a program can change or read on the board, as the model holds it.
struct BoardState {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    std::uint8_t d = 0;
    std::uint8_t pout = 0;
    std::uint8_t pdir = 0;  // a bit of 1 makes its pin an output
    std::uint8_t pullup = 0;
    std::uint8_t pulldown = 0;
    std::uint8_t pwm1 = 0;
    std::uint8_t pwm2 = 0;
    // The outside world: the input pins' switches and the analog inputs AD0 to AD2.
    std::uint8_t pins = 0;
    std::array<std::uint8_t, 3> analog{};
    std::array<std::uint8_t, kDataMemorySize> memory{};
    // Return addresses, the oldest first; depth of them are in use.
    std::array<std::uint16_t, kReturnStackDepth> returnStack{};
    std::size_t depth = 0;
    // The address of the instruction that runs next.
    std::size_t address = 0;
    SimTime time{0};
    // Instructions run since the program started.
    std::uint64_t steps = 0;
    // When a delay that a run's time limit cut short ends; nothing when none is under way.
    std::optional<SimTime> delayEnds;

    // What A = Pin reads: Pout's bits on the output pins, the switches on the inputs.
    std::uint8_t pinLevels() const { return static_cast<std::uint8_t>((pout & pdir) | (pins & ~pdir)); }
};

}  // namespace nubric

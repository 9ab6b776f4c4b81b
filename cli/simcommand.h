#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exitcode.h"

namespace nubric {

// What "nubric sim" was given, as typed: each value is read and checked by simCommand.
struct SimArguments {
    std::string file;
    std::vector<std::string> inputs;  // --input, in order
    std::optional<std::string> steps;
    std::optional<std::string> time;
    std::optional<std::string> pins;
    std::array<std::optional<std::string>, 3> analog;  // --ad0 to --ad2
    std::optional<std::string> instructionTime;
    bool trace = false;
    bool json = false;
};

// The run ends at this simulated time unless --time gives another.
inline constexpr double kDefaultSimSeconds = 60;

// "nubric sim FILE": runs the program in FILE on the board model, as Run
// sends it, with no board and no display. Every number the board would print
// goes to standard output on a line of its own as it comes; Input A takes
// --input's answers in order, or else the lines of standard input. Ends with
// Success at End, ModelStopped where the model stops (a place where the
// board's behaviour is unknown, no answer left, a program run would not
// send), LimitReached at --steps or --time, saying why on standard error.
// With trace each instruction run is a line (or an object) of its own; with
// json one object at the end: the prints, the final state and the stop.
ExitCode simCommand(const SimArguments& arguments);

// A byte as --input, --pin and --ad0 take it: decimal from 0 to 255, "0x"
// and one or two hexadecimal digits, or four to eight binary digits, as the
// window's number boxes read them. Nothing for any other text.
std::optional<std::uint8_t> simByte(std::string_view text);

}  // namespace nubric

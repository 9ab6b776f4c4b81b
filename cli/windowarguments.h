#pragma once

#include <span>
#include <string>
#include <string_view>

namespace nubric {

// What the program's arguments (its name first) ask for, told before any
// window library is loaded.
struct ArgumentsVerdict {
    enum class Start {
        Window,       // no arguments, the window library's own options, at most one program file
        CommandLine,  // a subcommand, --help, --version, or a word the command line answers
        Refused,      // meant for the window, but something in them is not the window's: problem says what
    };
    Start start = Start::Window;
    std::string problem;
};

// The window takes the window library's own options (a single "-", such as
// "-style fusion", "-style=fusion" or "-platform offscreen", each with its
// value where it takes one) and one program file: a first word that
// namesProgramFile and is no subcommand, or any later word that is no
// option. An option it does not know ("-V", "-x") is no window's: it is
// refused rather than passed on, so that a mistyped option never opens a
// window nobody asked for. ownWords are the command line's own: its
// subcommands and options, which never open the window.
ArgumentsVerdict readArguments(std::span<const char* const> arguments, std::span<const std::string_view> ownWords);

}  // namespace nubric

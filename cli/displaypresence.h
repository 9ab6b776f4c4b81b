#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nubric {

// The value of an environment variable, or null where it is not set.
using VariableLookup = std::function<const char*(const char*)>;

// Whether the window can find somewhere to show itself, told before the
// window library is loaded, which would abort without one: a display named
// by DISPLAY, WAYLAND_DISPLAY or a -display option, or a platform named by
// -platform or else QT_QPA_PLATFORM that needs none (offscreen, vnc, ...).
// The arguments are the program's, its name first.
bool hasDisplay(std::span<const char* const> arguments, const VariableLookup& variable);

// The X display the window library will open on, and what named it: the
// -display option's value, else DISPLAY's. None where it may take another way
// (a platform other than X alone, by -platform or QT_QPA_PLATFORM, or
// Wayland, which WAYLAND_DISPLAY offers) or no display is named.
struct NamedDisplay {
    std::string name;   // such as ":0" or "localhost:10.0"
    std::string namer;  // "DISPLAY" or "-display"

    bool operator==(const NamedDisplay&) const = default;
};
std::optional<NamedDisplay> xDisplay(std::span<const char* const> arguments, const VariableLookup& variable);

// Why an X display cannot be reached, trying it as the window library would
// and letting go at once; none when it answers, or when this cannot be told
// here (no X library to try with). Gives up after a few seconds.
std::optional<std::string> xDisplayProblem(const std::string& display);

// What is said when the window's display cannot be reached.
std::string unreachableDisplayText(const NamedDisplay& display, const std::string& problem);

// The one line said when there is none.
inline constexpr std::string_view kNoDisplay =
    "no display: the window needs one; the subcommands run without it, see nubric --help";

}  // namespace nubric

#pragma once

#include <functional>
#include <span>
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

// The one line said when there is none.
inline constexpr std::string_view kNoDisplay =
    "no display: the window needs one; the subcommands run without it, see nubric --help";

}  // namespace nubric

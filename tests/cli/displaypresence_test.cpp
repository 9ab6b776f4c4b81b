// Whether the window has somewhere to show itself, from the arguments and
// the environment, before the window library is loaded.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/displaypresence.h"

using namespace nubric;

namespace {

// The cases expect an explicit -platform value to outrank QT_QPA_PLATFORM, even when the variable
// would allow the window ("the option before the variable"), while a bare -platform with no value
// leaves the variable in force. A semicolon list counts as needing no display once any entry needs
// none ("xcb;offscreen" yes, "wayland;xcb" no). Text after a colon is ignored
// ("vnc:size=800x600"), and an empty variable counts as unset.
TEST(DisplayPresence, ADisplayOrAPlatformThatNeedsNoneLetsTheWindowOpen)
{
    struct Case {
        const char* what;
        // Each case's arguments leave out the program's name, so a file name or option is seen as
        // the first real argument.
        std::vector<const char*> arguments;  // after the program's name
        std::map<std::string, std::string> environment;
        bool has;
    };
    const Case cases[] = {
        {"nothing", {}, {}, false},
        {"empty variables", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, false},
        {"X", {}, {{"DISPLAY", ":0"}}, true},
        {"Wayland", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"a display option", {"-display", ":1"}, {}, true},
        {"offscreen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"with options", {}, {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
        {"a display platform", {}, {{"QT_QPA_PLATFORM", "xcb"}}, false},
        {"display platforms only", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
        {"a fallback that needs none", {}, {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, true},
        {"the option", {"-platform", "offscreen"}, {}, true},
        {"the option with two dashes", {"--platform", "minimal"}, {}, true},
        {"the option before the variable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"the option's value missing", {"-platform"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"a file", {"blink.nubr"}, {}, false},
        {"a display, and a platform that needs it", {"blink.nubr"}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}},
         true},
    };
    // Each case builds its own argument vector and lookup, so no environment or argument leaks
    // between cases.
    for (const Case& c : cases) {
        // A failure names the case's description rather than a loop index.
        SCOPED_TRACE(c.what);
        // The program's name goes first so hasDisplay sees the same shape as argv, where arguments
        // begin at index one.
        std::vector<const char*> arguments{"nubric"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Returns nullptr for a name missing from the map, so an unset variable and one set to ""
        // stay distinct. The pointer lives as long as the case's map.
        const auto variable = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(hasDisplay(arguments, variable), c.has);
    }
}

// The cases expect a display only when X is sure to be the platform. That holds when -platform or
// QT_QPA_PLATFORM is exactly xcb, or when nothing else could be picked first: neither
// WAYLAND_DISPLAY, another platform, nor a fallback list after xcb. "-display" is expected to beat
// DISPLAY, and the result records which of the two named the display.
TEST(DisplayPresence, TheXDisplayToTryIsTheOneTheWindowLibraryWillOpenOn)
{
    struct Case {
        const char* what;
        std::vector<const char*> arguments;  // after the program's name
        std::map<std::string, std::string> environment;
        // std::nullopt means no X display should be tried; otherwise it holds the display string
        // and its source, such as ":1" from "-display".
        std::optional<NamedDisplay> display;
    };
    const Case cases[] = {
        {"DISPLAY", {}, {{"DISPLAY", ":0"}}, NamedDisplay{":0", "DISPLAY"}},
        {"over ssh", {}, {{"DISPLAY", "localhost:10.0"}}, NamedDisplay{"localhost:10.0", "DISPLAY"}},
        {"the option first", {"-display", ":1"}, {{"DISPLAY", ":0"}}, NamedDisplay{":1", "-display"}},
        {"X chosen", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, NamedDisplay{":0", "DISPLAY"}},
        {"X chosen with Wayland there", {"-platform", "xcb"}, {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         NamedDisplay{":0", "DISPLAY"}},
        {"Wayland may come first", {}, {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        {"another platform", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
        {"a fallback after X", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb;offscreen"}}, std::nullopt},
        {"no display named", {}, {{"DISPLAY", ""}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char*> arguments{"nubric"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto variable = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        // EXPECT_EQ compares whole optionals, so both the display string and the name of its
        // source must match.
        EXPECT_EQ(xDisplay(arguments, variable), c.display);
    }
}

}  // namespace

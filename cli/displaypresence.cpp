#include "cli/displaypresence.h"

#include <algorithm>
#include <array>
#include <optional>

namespace nubric {

namespace {

// The window library's platforms that show on a display named by DISPLAY
// or WAYLAND_DISPLAY; every other one draws without (into memory, a frame
// buffer, a remote viewer).
constexpr std::array<std::string_view, 5> kDisplayPlatforms{"xcb", "wayland", "wayland-egl", "wayland-brcm",
                                                            "wayland-xcomposite-egl"};

bool isSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

// The option's value, "-name value" or "--name value", the last one given.
std::optional<std::string_view> optionValue(std::span<const char* const> arguments, std::string_view name)
{
    std::optional<std::string_view> value;
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument.starts_with('-') && argument.substr(1) == name && arguments[i + 1] != nullptr)
            value = arguments[i + 1];
    }
    return value;
}

// A platform list ("wayland;xcb", each perhaps with ":options") that has
// one drawing without a display: the library falls back to it.
bool needsNoDisplay(std::string_view platforms)
{
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        std::string_view platform = platforms.substr(0, end);
        platform = platform.substr(0, platform.find(':'));
        if (!platform.empty()
            && std::find(kDisplayPlatforms.begin(), kDisplayPlatforms.end(), platform) == kDisplayPlatforms.end())
            return true;
        if (end == std::string_view::npos)
            break;
        platforms.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

bool hasDisplay(std::span<const char* const> arguments, const VariableLookup& variable)
{
    if (isSet(variable("DISPLAY")) || isSet(variable("WAYLAND_DISPLAY")) || optionValue(arguments, "display"))
        return true;
    if (const std::optional<std::string_view> platform = optionValue(arguments, "platform"))
        return needsNoDisplay(*platform);
    const char* platform = variable("QT_QPA_PLATFORM");
    return isSet(platform) && needsNoDisplay(platform);
}

}  // namespace nubric

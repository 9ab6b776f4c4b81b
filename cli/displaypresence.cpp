#include "cli/displaypresence.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include <dlfcn.h>

namespace nubric {

namespace {

// The window library's platforms that show on a display named by DISPLAY
// or WAYLAND_DISPLAY; every other one draws without (into memory, a frame
// buffer, a remote viewer).
constexpr std::array<std::string_view, 5> kDisplayPlatforms{"xcb", "wayland", "wayland-egl", "wayland-brcm",
                                                            "wayland-xcomposite-egl"};

// How long the X server may take to answer before it counts as unreachable.
constexpr auto kDisplayDeadline = std::chrono::seconds(10);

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

// The platform chosen by -platform, else by QT_QPA_PLATFORM; empty when none is.
std::string_view chosenPlatform(std::span<const char* const> arguments, const VariableLookup& variable)
{
    if (const std::optional<std::string_view> platform = optionValue(arguments, "platform"))
        return *platform;
    const char* platform = variable("QT_QPA_PLATFORM");
    return isSet(platform) ? std::string_view(platform) : std::string_view();
}

// What connecting to an X display tells, as the X library numbers it.
std::string connectionProblem(int error)
{
    switch (error) {
    case 0:
        return {};
    case 5:  // XCB_CONN_CLOSED_PARSE_ERR
        return "that names no display";
    case 6:  // XCB_CONN_CLOSED_INVALID_SCREEN
        return "it has no such screen";
    default:  // XCB_CONN_ERROR and the rest: no server there, or one that refused this program
        return "nothing answers there, or it refused this program";
    }
}

}  // namespace

std::optional<NamedDisplay> xDisplay(std::span<const char* const> arguments, const VariableLookup& variable)
{
    const std::string_view platform = chosenPlatform(arguments, variable);
    const std::string_view first = platform.substr(0, platform.find(':'));
    if (!platform.empty() && (first != "xcb" || platform.find(';') != std::string_view::npos))
        return std::nullopt;
    if (platform.empty() && isSet(variable("WAYLAND_DISPLAY")))
        return std::nullopt;
    if (const std::optional<std::string_view> option = optionValue(arguments, "display"))
        return NamedDisplay{std::string(*option), "-display"};
    if (const char* display = variable("DISPLAY"); isSet(display))
        return NamedDisplay{display, "DISPLAY"};
    return std::nullopt;
}

std::optional<std::string> xDisplayProblem(const std::string& display)
{
    // The X library the window library connects with, loaded only here: the
    // program itself links none.
    void* library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
        return std::nullopt;
    // A server far away may never answer: tried on a thread of its own, and
    // left to itself once the deadline is past (the program then ends).
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> answered = answer->get_future();
    std::thread([=] {
        int screen = 0;
        void* connection = connect(display.c_str(), &screen);
        const int error = hasError(connection);
        disconnect(connection);
        answer->set_value(error);
    }).detach();
    if (answered.wait_for(kDisplayDeadline) != std::future_status::ready)
        return "it did not answer within " + std::to_string(kDisplayDeadline.count()) + " seconds";
    const std::string problem = connectionProblem(answered.get());
    return problem.empty() ? std::nullopt : std::optional(problem);
}

std::string unreachableDisplayText(const NamedDisplay& display, const std::string& problem)
{
    return "cannot reach the display " + display.name + " that " + display.namer + " names: " + problem
        + "; the window needs one, and the subcommands run without it, see nubric --help";
}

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

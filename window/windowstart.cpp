/*
 * Finds the first argument after the program's name that is neither empty nor an option and hands
 * it to enterProgramFolder, then builds, places and shows the window and opens the name that call
 * returned.
 */
#include "window/windowstart.h"

#include <optional>
#include <string_view>

#include "files/programargument.h"
#include "window/windowgeometry.h"

namespace nubric {

std::unique_ptr<MainWindow> startWindow(std::span<char* const> arguments)
{
    std::optional<QString> programName;
    // Only the first match counts, and a null entry is skipped as if it were empty.
    for (std::size_t i = 1; i < arguments.size() && !programName; ++i)
        if (const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
            !argument.empty() && !argument.starts_with('-'))
            programName = enterProgramFolder(argument);
    auto window = std::make_unique<MainWindow>();
    restoreWindowGeometry(*window);
    window->show();
    // Once shown, so that a message about the file stands beside the window.
    if (programName)
        window->openProgramNamed(*programName);
    return window;
}

}  // namespace nubric

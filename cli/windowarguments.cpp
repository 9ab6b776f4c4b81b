/*
 * Decides from the raw argument list whether the program opens the window, hands over to the
 * command line, or refuses. The first argument alone can send it to the command line. Otherwise
 * every argument is scanned. A single-dash word must match the window library's option table and
 * may take the next argument as its value. Any other word counts as the one program file.
 */
#include "cli/windowarguments.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include "cli/console.h"
#include "cli/nearestword.h"
#include "files/programargument.h"

namespace nubric {

namespace {

// An option the window library takes out of the arguments itself.
struct LibraryOption {
    std::string_view name;  // without its "-"
    bool takesValue = false;
    bool joinedValue = false;  // also as "-name=value"
};

// A value option without joinedValue takes its value only as the next argument, so
// "-platform=offscreen" matches nothing here and is refused.
constexpr std::array kLibraryOptions{
    LibraryOption{"platform", true},      LibraryOption{"platformpluginpath", true},
    LibraryOption{"platformtheme", true}, LibraryOption{"plugin", true},
    LibraryOption{"qwindowgeometry", true}, LibraryOption{"geometry", true},
    LibraryOption{"qwindowtitle", true},  LibraryOption{"title", true},
    LibraryOption{"qwindowicon", true},   LibraryOption{"icon", true},
    LibraryOption{"display", true},       LibraryOption{"name", true},
    LibraryOption{"session", true, true}, LibraryOption{"style", true, true},
    LibraryOption{"stylesheet", true, true}, LibraryOption{"reverse"},
    LibraryOption{"widgetcount"},         LibraryOption{"testability"},
    LibraryOption{"nograb"},              LibraryOption{"dograb"},
    LibraryOption{"sync"},
};

const LibraryOption* libraryOption(std::string_view option, bool& joined)
{
    joined = false;
    // Only single-dash words can be library options; a "--" word or a word without a dash gives
    // nullptr.
    if (!option.starts_with('-') || option.starts_with("--"))
        return nullptr;
    option.remove_prefix(1);
    for (const LibraryOption& known : kLibraryOptions) {
        if (option == known.name)
            return &known;
        // The character after the name must be '=', so "-stylesheet=a" does not stop at "style":
        // its rest "sheet=a" begins with 's', not '='.
        if (known.joinedValue && option.starts_with(known.name) && option.substr(known.name.size()).starts_with('=')) {
            joined = true;
            return &known;
        }
    }
    return nullptr;
}

// "; did you mean --version?" for a long option of the command line's own
// that the argument looks mistyped from; nothing for others.
std::string guess(std::string_view argument, std::span<const std::string_view> ownWords)
{
    if (!argument.starts_with("--"))
        return {};
    // Only own words beginning with "--" are offered, so a subcommand is never suggested.
    std::vector<std::string_view> options;
    std::copy_if(ownWords.begin(), ownWords.end(), std::back_inserter(options),
                 [](std::string_view word) { return word.starts_with("--"); });
    const std::optional<std::string_view> nearest = nearestWord(argument, options);
    return nearest ? "; did you mean " + std::string(*nearest) + "?" : std::string();
}

ArgumentsVerdict refused(std::string problem)
{
    return {ArgumentsVerdict::Start::Refused, std::move(problem)};
}

}  // namespace

ArgumentsVerdict readArguments(std::span<const char* const> arguments, std::span<const std::string_view> ownWords)
{
    // With only the program's name, the default verdict opens the window.
    if (arguments.size() < 2)
        return {};
    const std::string_view first = arguments[1] != nullptr ? arguments[1] : "";
    const bool firstIsOption = first.size() > 1 && first.starts_with('-');
    // A first word that is an own word goes to the command line, and so does a first non-option
    // that namesProgramFile rejects; later non-options are taken as the file without that check.
    if (std::find(ownWords.begin(), ownWords.end(), first) != ownWords.end() || (!firstIsOption && !namesProgramFile(first)))
        return {ArgumentsVerdict::Start::CommandLine, {}};
    bool fileGiven = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
        if (argument.size() > 1 && argument.starts_with('-')) {
            bool joined = false;
            const LibraryOption* option = libraryOption(argument, joined);
            if (option == nullptr)
                return refused("unknown option \"" + shownText(argument) + "\"" + guess(argument, ownWords));
            // The ++i skips the value whatever it looks like, even "-x"; a value option given as
            // the last argument is refused.
            if (option->takesValue && !joined && ++i == arguments.size())
                return refused("the option " + shownText(argument) + " needs a value");
            continue;
        }
        if (fileGiven)
            return refused("the window opens one program: \"" + shownText(argument) + "\" is one too many");
        fileGiven = true;
    }
    return {};
}

}  // namespace nubric

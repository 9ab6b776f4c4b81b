#include "files/programargument.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "files/filenametext.h"
#include "files/programfile.h"

namespace nubric {

namespace {

constexpr std::string_view kExtension = ".nubr";

}  // namespace

bool namesProgramFile(std::string_view argument)
{
    if (argument.empty() || argument.front() == '-' || !namesProgram(argument))
        return false;
    if (argument.ends_with(kExtension) || argument.find('/') != std::string_view::npos)
        return true;
    // A bare word opens the window only when its program is there: a
    // mistyped subcommand is still told that it is one.
    std::error_code error;
    return std::filesystem::exists(namedFile(programPath(argument)), error);
}

QString enterProgramFolder(std::string_view argument)
{
    const std::size_t slash = argument.rfind('/');
    if (slash == std::string_view::npos)
        return shownFileName(argument);
    // Up to and with the slash, so that "/name" enters "/".
    const std::string folder = namedFile(argument.substr(0, slash + 1));
    std::error_code error;
    std::filesystem::current_path(folder, error);
    return shownFileName(error ? argument : argument.substr(slash + 1));
}

}  // namespace nubric

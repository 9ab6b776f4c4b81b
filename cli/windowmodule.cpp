/*
 * Finds the window module beside the program or in its installed library folder, loads it with
 * dlopen and hands argc and argv to its exported entry, whose return value becomes the exit
 * status. Every failure is written to standard error and gives the Usage status.
 */
#include "cli/windowmodule.h"

#include <string>
#include <system_error>

#include <dlfcn.h>

#include "cli/console.h"
#include "cli/exitcode.h"

namespace nubric {

namespace {

using WindowEntry = int (*)(int, char**);

// If /proc/self/exe cannot be read the path is empty, and the module is then looked for relative
// to the working directory.
std::filesystem::path thisProgram()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

}  // namespace

std::vector<std::filesystem::path> windowModulePaths(const std::filesystem::path& program)
{
    const std::filesystem::path folder = program.parent_path();
    return {folder / NUBRIC_WINDOW_MODULE, (folder / NUBRIC_INSTALLED_MODULE_DIR / NUBRIC_WINDOW_MODULE).lexically_normal()};
}

int runWindow(int argc, char* argv[])
{
    const std::vector<std::filesystem::path> paths = windowModulePaths(thisProgram());
    for (const std::filesystem::path& path : paths) {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            continue;
        // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's
        // reason rather than later inside the window.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = ::dlerror();
            writeError("cannot open the window: its module " + shownText(path.string()) + " does not load: "
                       + shownText(why != nullptr ? why : "unknown reason"));
            // The first path that exists ends the search, even when it fails to load.
            return exitStatus(ExitCode::Usage);
        }
        auto entry = reinterpret_cast<WindowEntry>(::dlsym(module, kWindowEntry));
        if (entry == nullptr) {
            writeError("cannot open the window: " + shownText(path.string()) + " has no " + kWindowEntry);
            return exitStatus(ExitCode::Usage);
        }
        // The module stays loaded to the end: the window's objects live until exit.
        return entry(argc, argv);
    }
    std::string looked;
    for (const std::filesystem::path& path : paths)
        looked += (looked.empty() ? "" : " or ") + shownText(path.string());
    writeError("cannot open the window: its module is missing: " + looked
               + "; the subcommands work without it (nubric --help)");
    return exitStatus(ExitCode::Usage);
}

}  // namespace nubric

#include "cli/programmain.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "cli/commandline.h"
#include "cli/console.h"
#include "cli/displaypresence.h"
#include "cli/exitcode.h"
#include "cli/standardstreams.h"
#include "files/filenametext.h"

namespace nubric {

int runProgram(int argc, char* argv[], WindowRunner window)
{
    holdClosedStandardStreams();
    // Under a file-size limit (ulimit -f) a write past it fails with "File
    // too large" and is said like a full disk, instead of the system ending
    // the tool and the unsaved program with it.
    std::signal(SIGXFSZ, SIG_IGN);
    if (wantsWindow(argc, argv)) {
        const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
        if (!hasDisplay(arguments, std::getenv)) {
            writeError(kNoDisplay);
            return exitStatus(ExitCode::Usage);
        }
        // A display named but gone (a stale DISPLAY after ssh) would make the
        // window library abort: said here, in the tool's own words.
        if (const std::optional<NamedDisplay> display = xDisplay(arguments, std::getenv))
            if (const std::optional<std::string> problem = xDisplayProblem(display->name)) {
                writeError(unreachableDisplayText(*display, *problem));
                return exitStatus(ExitCode::Usage);
            }
        return window(argc, argv);
    }
    const QCoreApplication application(argc, argv);
    // Not QCoreApplication::arguments(): it reads every argument as UTF-8,
    // and a file name in Latin-1 would no longer name its file.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << carriedText(argv[i]);
    return runCommandLine(arguments);
}

}  // namespace nubric

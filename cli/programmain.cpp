#include "cli/programmain.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>
#include <span>

#include "cli/commandline.h"
#include "cli/console.h"
#include "cli/displaypresence.h"
#include "cli/exitcode.h"
#include "files/filenametext.h"

namespace nubric {

int runProgram(int argc, char* argv[], WindowRunner window)
{
    if (wantsWindow(argc, argv)) {
        if (!hasDisplay(std::span<const char* const>(argv, static_cast<std::size_t>(argc)), std::getenv)) {
            writeError(kNoDisplay);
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

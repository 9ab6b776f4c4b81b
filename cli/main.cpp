// The nubric program: the window when started without a subcommand, else the
// command line. Only the core is linked here; the window comes from its
// module, loaded when it is wanted.
#include <QCoreApplication>

#include "cli/commandline.h"
#include "cli/standardstreams.h"
#include "cli/windowmodule.h"
#include "files/filenametext.h"

int main(int argc, char* argv[])
{
    nubric::holdClosedStandardStreams();
    if (nubric::wantsWindow(argc, argv))
        return nubric::runWindow(argc, argv);
    const QCoreApplication application(argc, argv);
    // Not QCoreApplication::arguments(): it reads every argument as UTF-8,
    // and a file name in Latin-1 would no longer name its file.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << nubric::carriedText(argv[i]);
    return nubric::runCommandLine(arguments);
}

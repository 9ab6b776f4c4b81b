// The nubric program: the window when started without a subcommand, else the
// command line. Only the core is linked here; the window comes from its
// module, loaded when it is wanted.
#include <QCoreApplication>

#include "cli/commandline.h"
#include "cli/windowmodule.h"

int main(int argc, char* argv[])
{
    if (nubric::wantsWindow(argc, argv))
        return nubric::runWindow(argc, argv);
    const QCoreApplication application(argc, argv);
    return nubric::runCommandLine(QCoreApplication::arguments());
}

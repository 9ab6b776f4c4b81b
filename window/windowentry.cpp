// The entry of the window module, which the nubric program loads when it is
// started without a subcommand or with a program file: the application and
// the window.
#include <QApplication>

#include "window/windowapplication.h"
#include "window/windowstart.h"

extern "C" __attribute__((visibility("default"))) int nubricWindowMain(int argc, char* argv[])
{
    nubric::nameApplication();
    // Takes its own options out of the arguments.
    QApplication application(argc, argv);
    nubric::setUpApplication();
    const auto window = nubric::startWindow(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    return QApplication::exec();
}

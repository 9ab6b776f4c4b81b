// The entry of the window module, which the nubric program loads when it is
// started without a subcommand or with a program file: the application, its
// style and the window.
#include <QApplication>

#include "window/windowstart.h"

extern "C" __attribute__((visibility("default"))) int nubricWindowMain(int argc, char* argv[])
{
    // The tool's own folder of the user's data, where it keeps recovery copies.
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
    // Takes its own options out of the arguments.
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const auto window = nubric::startWindow(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    return QApplication::exec();
}

// The entry of the window module, which the nubric program loads when it is
// started without a subcommand: the application, its style and the window.
#include <QApplication>

#include "window/mainwindow.h"
#include "window/windowgeometry.h"

extern "C" __attribute__((visibility("default"))) int nubricWindowMain(int argc, char* argv[])
{
    // The tool's own folder of the user's data, where it keeps recovery copies.
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    nubric::MainWindow window;
    nubric::restoreWindowGeometry(window);
    window.show();
    return QApplication::exec();
}

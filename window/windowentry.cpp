// The entry of the window module, which the nubric program loads when it is
// started without a subcommand: the application, its style and the window.
#include <QApplication>

#include "window/mainwindow.h"

extern "C" __attribute__((visibility("default"))) int nubricWindowMain(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    nubric::MainWindow window;
    window.show();
    return QApplication::exec();
}

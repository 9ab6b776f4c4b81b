#include <QApplication>

#include "window/mainwindow.h"

int main(int argc, char* argv[])
{
    // The tool's own folder of the user's data, where it keeps recovery copies.
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    nubric::MainWindow window;
    window.show();
    return QApplication::exec();
}

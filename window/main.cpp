#include <QApplication>

#include "window/mainwindow.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    nubric::MainWindow window;
    window.show();
    return QApplication::exec();
}

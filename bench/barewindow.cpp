// The reference for the start-up figures: a Qt Widgets program that shows an
// empty window of the tool's size in the tool's style, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.setFixedSize(774, 446);
    window.show();
    return QApplication::exec();
}

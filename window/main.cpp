#include <QApplication>

#include "window/form1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    nubric::Form1 form;
    form.show();
    return QApplication::exec();
}

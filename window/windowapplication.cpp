/*
 * Sets the application name, the desktop file name and the Fusion style; the desktop id comes from
 * the NUBRIC_APP_ID build definition.
 */
#include "window/windowapplication.h"

#include <QApplication>

namespace nubric {

QString desktopId()
{
    return QStringLiteral(NUBRIC_APP_ID);
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
}

void setUpApplication()
{
    QGuiApplication::setDesktopFileName(desktopId());
    QApplication::setStyle(QStringLiteral("Fusion"));
}

}  // namespace nubric

#include "window/windowgeometry.h"

#include <QSettings>
#include <QWidget>

namespace nubric {

namespace {

const QString kKey = QStringLiteral("window/geometry");

QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("nubric"), QStringLiteral("nubric"));
}

}  // namespace

void restoreWindowGeometry(QWidget& window)
{
    const QByteArray kept = userSettings().value(kKey).toByteArray();
    // Qt moves a window kept on a screen that is gone back onto one.
    if (!kept.isEmpty())
        window.restoreGeometry(kept);
}

void keepWindowGeometry(const QWidget& window)
{
    userSettings().setValue(kKey, window.saveGeometry());
}

}  // namespace nubric

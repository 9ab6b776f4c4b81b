#include "support/ownusersettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace nubric::test {

OwnUserSettings::OwnUserSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(m_folder.path().string()));
}

OwnUserSettings::~OwnUserSettings()
{
    // Where Qt looks unless told otherwise: the environment's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace nubric::test

#include "port/lastport.h"

#include <QSettings>

#include "port/portsettings.h"

namespace nubric {

namespace {

const QString kKey = QStringLiteral("port/lastChosen");

QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("nubric"), QStringLiteral("nubric"));
}

}  // namespace

std::optional<std::string> lastChosenPort()
{
    const QByteArray kept = userSettings().value(kKey).toByteArray();
    std::string item(kept.constData(), static_cast<std::size_t>(kept.size()));
    // A hand-edited settings file is read as any settings item is.
    if (item.empty() || !portDevice(item))
        return std::nullopt;
    return item;
}

void keepLastChosenPort(std::string_view item)
{
    // The item's bytes as they are: a device path need not be UTF-8.
    userSettings().setValue(kKey, QByteArray(item.data(), static_cast<qsizetype>(item.size())));
}

}  // namespace nubric

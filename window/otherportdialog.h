#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace nubric {

// Asks beside the window for a port the menu does not list, starting from the
// port the settings file given names. A port typed that names a device goes to
// chosen, as the menu's items do; any other, with the reason, to refused.
void askForOtherPort(QWidget& window, const std::filesystem::path& settingsFile,
                     std::function<void(const std::string& item)> chosen,
                     std::function<void(const QString& reason)> refused);

}  // namespace nubric

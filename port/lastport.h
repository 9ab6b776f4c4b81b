#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// The port this user chose last in the window's port menu, kept in the
// user's own settings (the settings folder of the user's account, beside the
// window's size), not in any working folder: a folder without a settings
// file uses it (portSettingInUse). Nothing when none was chosen yet, or
// what is kept names no port (portDevice).
std::optional<std::string> lastChosenPort();
// Keeps item, which names a port, as the port this user chose last.
void keepLastChosenPort(std::string_view item);

}  // namespace nubric

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/portinfo.h"

class QMenu;
class QPlainTextEdit;

namespace nubric {

// What the "Port" submenu offers: the ports present in the order shown, and
// the device the settings file names now (empty when it names none).
struct PortChoices {
    std::vector<PortInfo> ports;
    std::string currentDevice;
};

// What the entries of the terminal box's menu do; one function per entry
// that is not the box's own.
struct TerminalMenuActions {
    std::function<void(const std::string& device)> choosePort;
    std::function<void()> otherPort;
};

// The right-click menu of the terminal box Text8, object name "Text8Menu":
// the box's own edit actions (copy, paste, select all, ...), then the "Port"
// submenu. The caller owns it.
QMenu* makeTerminalMenu(QPlainTextEdit& box, const PortChoices& choices, const TerminalMenuActions& actions);

// Adds the "Port" submenu (object name "PortMenu") to a menu: one entry per
// port ("/dev/ttyUSB0 (CP2102 USB to UART Bridge Controller, 10c4:ea60)"),
// the current one checked; the current device greyed and checked with "(not
// present)" when it is not among them; "No serial ports found" greyed when
// none is; then "Other..." to type a number or a path.
void addPortMenu(QMenu& menu, const PortChoices& choices, const TerminalMenuActions& actions);

}  // namespace nubric

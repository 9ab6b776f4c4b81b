#pragma once

#include <functional>
#include <string>
#include <vector>

#include "port/portinfo.h"

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace nubric {

class ActionRegistry;

// What the "Port" submenu offers: the ports present in the order shown, and
// the device the settings file names now (empty when it names none).
struct PortChoices {
    std::vector<PortInfo> ports;
    std::string currentDevice;
};

// Choosing a port of the "Port" submenu.
using ChoosePort = std::function<void(const std::string& device)>;

// The right-click menu of the terminal box Text8, object name "Text8Menu":
// the tool's own entries first (the "Port" submenu, then the window's
// actions of the terminal menu: "Plot" and "Board log"), then the box's own
// edit actions (copy, paste, select all, ...). The caller owns it.
QMenu* makeTerminalMenu(QPlainTextEdit& box, const PortChoices& choices, ActionRegistry& actions,
                        const ChoosePort& choose);

// The "Port" submenu (object name "PortMenu"), owned by parent: one entry per
// port ("/dev/ttyUSB0 (CP2102 USB to UART Bridge Controller, 10c4:ea60)"),
// the current one checked; the current device checked after them when it is
// not among them, greyed with "(not present)" when it does not exist; "No
// serial ports found" greyed when none is; then the window's actions of the
// port menu: "Other..." to type a number or a path.
QMenu* makePortMenu(const PortChoices& choices, ActionRegistry& actions, const ChoosePort& choose, QWidget* parent);

}  // namespace nubric

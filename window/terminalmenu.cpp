/*
 * Builds the terminal box's context menu and its Port submenu. The box's standard edit menu is the
 * base, and the tool's entries are inserted ahead of its first action. The Port submenu lists the
 * ports as exclusive checkable entries that call choose with their device, adds the configured
 * device when no listed port matches it, and ends with the registry's port actions.
 */
#include "window/terminalmenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>
#include <filesystem>
#include <system_error>

#include "actions/actionregistry.h"
#include "common/printabletext.h"
#include "port/devicepath.h"

namespace nubric {

namespace {

// A menu text shows "&" only doubled; a single one marks a shortcut key.
QString menuText(const std::string& text)
{
    // Doubles each ampersand: "A&B" becomes "A&&B" and is displayed as A&B.
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

QMenu* makeTerminalMenu(QPlainTextEdit& box, const PortChoices& choices, ActionRegistry& actions,
                        const ChoosePort& choose)
{
    QMenu* menu = box.createStandardContextMenu();
    menu->setObjectName(QStringLiteral("Text8Menu"));
    // The tool's own entries go before the first edit action.
    QAction* editing = menu->actions().value(0);
    menu->insertMenu(editing, makePortMenu(choices, actions, choose, menu));
    actions.addEntries(*menu, ActionMenu::Terminal, editing);
    menu->insertSeparator(editing);
    return menu;
}

QMenu* makePortMenu(const PortChoices& choices, ActionRegistry& actions, const ChoosePort& choose, QWidget* parent)
{
    auto* ports = new QMenu(QStringLiteral("&Port"), parent);
    ports->setObjectName(QStringLiteral("PortMenu"));
    auto* group = new QActionGroup(ports);
    // An empty current device needs no entry of its own, so it counts as already shown.
    bool currentShown = choices.currentDevice.empty();
    for (const PortInfo& port : choices.ports) {
        QAction* entry = ports->addAction(menuText(portSummary(port)));
        entry->setCheckable(true);
        group->addAction(entry);
        // Only the first matching port is checked; any later match is left unchecked.
        if (!currentShown && sameDevice(port.device, choices.currentDevice)) {
            entry->setChecked(true);
            currentShown = true;
        }
        // The device is copied into the handler so that it outlives choices.
        const std::string device = port.device;
        QObject::connect(entry, &QAction::triggered, ports, [choose, device] {
            if (choose)
                choose(device);
        });
    }
    if (choices.ports.empty())
        ports->addAction(QStringLiteral("No serial ports found"))->setEnabled(false);
    if (!currentShown) {
        // The user sees where the settings point: a device the list does not
        // know (a pseudo-terminal, a link) as it is, a missing one greyed.
        std::error_code error;
        // The error_code overload never throws; on an error, exists is false and the device is
        // shown as not present and greyed.
        const bool exists = std::filesystem::exists(choices.currentDevice, error);
        QAction* current = ports->addAction(
            menuText(printableText(choices.currentDevice) + (exists ? "" : " (not present)")));
        current->setCheckable(true);
        current->setChecked(true);
        group->addAction(current);
        if (exists) {
            QObject::connect(current, &QAction::triggered, ports,
                             [choose, device = choices.currentDevice] {
                                 if (choose)
                                     choose(device);
                             });
        } else {
            current->setEnabled(false);
        }
    }
    ports->addSeparator();
    actions.addEntries(*ports, ActionMenu::Port);
    return ports;
}

}  // namespace nubric

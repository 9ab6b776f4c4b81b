/*
 * Builds the program list's right-click menu, parented to the list, from the registry's
 * program-menu actions.
 */
#include "window/programmenu.h"

#include <QAction>
#include <QMenu>

#include "actions/actionregistry.h"

namespace nubric {

QMenu* makeProgramMenu(QWidget& list, ActionRegistry& actions)
{
    auto* menu = new QMenu(&list);
    menu->setObjectName(QStringLiteral("List1Menu"));
    actions.addEntries(*menu, ActionMenu::Program);
    return menu;
}

}  // namespace nubric

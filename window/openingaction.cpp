/*
 * Builds a menu action that calls a stored function when it is triggered.
 */
#include "window/openingaction.h"

#include <QAction>

namespace nubric {

QAction* makeOpeningAction(QObject* parent, const QString& text, const QString& objectName, const QKeySequence& key,
                           const QString& toolTip, std::function<void()> open)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(objectName);
    action->setShortcut(key);
    action->setToolTip(toolTip);
    // The parent is the connection's context, so the call stops once the parent is destroyed; an
    // empty function is skipped.
    QObject::connect(action, &QAction::triggered, parent, [open = std::move(open)] {
        if (open)
            open();
    });
    return action;
}

}  // namespace nubric

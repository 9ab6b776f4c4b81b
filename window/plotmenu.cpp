#include "window/plotmenu.h"

#include <QAction>

namespace nubric {

QKeySequence plotShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
}

QAction* makePlotAction(QObject* parent, std::function<void()> open)
{
    auto* action = new QAction(QStringLiteral("Plot"), parent);
    action->setObjectName(QStringLiteral("PlotAction"));
    action->setShortcut(plotShortcut());
    action->setToolTip(QStringLiteral("A live plot of the numbers the board prints"));
    QObject::connect(action, &QAction::triggered, parent, [open = std::move(open)] {
        if (open)
            open();
    });
    return action;
}

}  // namespace nubric

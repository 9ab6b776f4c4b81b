#include "window/plotmenu.h"

#include <QAction>
#include <QMenu>

namespace nubric {

QKeySequence plotShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
}

QAction* addPlotEntry(QMenu& menu, std::function<void()> open)
{
    menu.addSeparator();
    QAction* action = menu.addAction(QStringLiteral("Plot"));
    action->setObjectName(QStringLiteral("PlotAction"));
    action->setShortcut(plotShortcut());
    action->setToolTip(QStringLiteral("A live plot of the numbers the board prints"));
    QObject::connect(action, &QAction::triggered, &menu, [open = std::move(open)] { open(); });
    return action;
}

}  // namespace nubric

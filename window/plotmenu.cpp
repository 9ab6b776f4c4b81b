/*
 * Provides the plot window's shortcut and the menu action that opens the window through
 * makeOpeningAction.
 */
#include "window/plotmenu.h"

#include <utility>

#include "window/openingaction.h"

namespace nubric {

QKeySequence plotShortcut()
{
    // The same key is shown in the menu entry, because the action is given it as its shortcut.
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
}

QAction* makePlotAction(QObject* parent, std::function<void()> open)
{
    return makeOpeningAction(parent, QStringLiteral("Plot"), QStringLiteral("PlotAction"), plotShortcut(),
                             QStringLiteral("A live plot of the numbers the board prints"), std::move(open));
}

}  // namespace nubric

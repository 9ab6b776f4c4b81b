/*
 * Builds the "Board log" menu action through makeOpeningAction, with the same Ctrl+L key that
 * boardLogShortcut returns, so the menu entry and the window's key agree.
 */
#include "window/boardlogmenu.h"

#include <utility>

#include "window/openingaction.h"

namespace nubric {

QKeySequence boardLogShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_L);
}

QAction* makeBoardLogAction(QObject* parent, std::function<void()> open)
{
    return makeOpeningAction(parent, QStringLiteral("Board &log"), QStringLiteral("BoardLogAction"), boardLogShortcut(),
                             QStringLiteral("Every line the board printed and every answer typed, with their times"),
                             std::move(open));
}

}  // namespace nubric

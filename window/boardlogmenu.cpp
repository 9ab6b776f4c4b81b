#include "window/boardlogmenu.h"

#include <QAction>

namespace nubric {

QKeySequence boardLogShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_L);
}

QAction* makeBoardLogAction(QObject* parent, std::function<void()> open)
{
    auto* action = new QAction(QStringLiteral("Board &log"), parent);
    action->setObjectName(QStringLiteral("BoardLogAction"));
    action->setShortcut(boardLogShortcut());
    action->setToolTip(QStringLiteral("Every line the board printed and every answer typed, with their times"));
    QObject::connect(action, &QAction::triggered, parent, [open = std::move(open)] {
        if (open)
            open();
    });
    return action;
}

}  // namespace nubric

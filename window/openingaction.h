#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QObject;

namespace nubric {

// An entry of the terminal box's right-click menu that opens a window of its
// own: its text, object name, key (shown in the menu) and tooltip; owned by
// parent; choosing it calls open.
QAction* makeOpeningAction(QObject* parent, const QString& text, const QString& objectName, const QKeySequence& key,
                           const QString& toolTip, std::function<void()> open);

}  // namespace nubric

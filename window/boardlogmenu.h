#pragma once

#include <QKeySequence>
#include <functional>

class QAction;
class QObject;

namespace nubric {

// The key that opens the board log window from the main window.
QKeySequence boardLogShortcut();

// The "Board log" entry of the terminal box's right-click menu, showing its
// key, owned by parent; choosing it calls open.
QAction* makeBoardLogAction(QObject* parent, std::function<void()> open);

}  // namespace nubric

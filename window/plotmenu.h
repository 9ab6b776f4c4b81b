#pragma once

#include <QKeySequence>
#include <functional>

class QAction;
class QObject;

namespace nubric {

// The key that opens the plot window from the main window.
QKeySequence plotShortcut();

// The "Plot" entry of the terminal box's right-click menu, showing its key,
// owned by parent; choosing it calls open.
QAction* makePlotAction(QObject* parent, std::function<void()> open);

}  // namespace nubric

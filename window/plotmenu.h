#pragma once

#include <QKeySequence>
#include <functional>

class QAction;
class QMenu;

namespace nubric {

// The key that opens the plot window from the main window.
QKeySequence plotShortcut();

// Adds "Plot" to a menu (the terminal box's right-click menu), showing its
// key; choosing it calls open.
QAction* addPlotEntry(QMenu& menu, std::function<void()> open);

}  // namespace nubric

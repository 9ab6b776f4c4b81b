#pragma once

class QMenu;
class QWidget;

namespace nubric {

class ActionRegistry;

// The program list's right-click menu, object name "List1Menu": the window's
// actions of the program menu (Undo and Redo, then Insert and Delete), each
// showing its key. The caller owns it.
QMenu* makeProgramMenu(QWidget& list, ActionRegistry& actions);

}  // namespace nubric

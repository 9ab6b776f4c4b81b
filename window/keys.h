#pragma once

#include <QKeySequence>
#include <QString>
#include <span>

namespace nubric {

// What a key does in the window.
enum class KeyAction { Undo, Redo, Save, Open, New, Run, Eeprom, DeleteLine, InsertLine, Connect };

// A key of the window. A key of the whole window does not fire where the
// focused box uses it itself (Ctrl+Z in a number box undoes its typing).
struct KeyBinding {
    KeyAction action;
    QKeySequence keys;
    bool inProgramList;  // only while the program list has the focus
    bool repeats;        // held down, it acts again and again
};

// Every key of the window; an action's first key is the one its button names.
std::span<const KeyBinding> keyBindings();

// How a button's tooltip names the key of its action: "Ctrl+S", "Del in the program list".
QString keyName(KeyAction action);

}  // namespace nubric

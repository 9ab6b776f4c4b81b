#include "window/keys.h"

#include <array>

namespace nubric {

std::span<const KeyBinding> keyBindings()
{
    static const std::array kBindings{
        // Held down, undo and redo walk the history; a download or a file
        // action happens once per press.
        KeyBinding{KeyAction::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), false, true},
        KeyBinding{KeyAction::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false, true},
        KeyBinding{KeyAction::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y), false, true},
        KeyBinding{KeyAction::Save, QKeySequence(Qt::CTRL | Qt::Key_S), false, false},
        KeyBinding{KeyAction::Open, QKeySequence(Qt::CTRL | Qt::Key_O), false, false},
        KeyBinding{KeyAction::New, QKeySequence(Qt::CTRL | Qt::Key_N), false, false},
        KeyBinding{KeyAction::Run, QKeySequence(Qt::Key_F5), false, false},
        // A chord, not Shift+F5: storing in the EEPROM replaces the board's
        // stored program, so a slip of the finger from F5 must not do it.
        KeyBinding{KeyAction::Eeprom, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), false, false},
        // Beside Run's F5: connecting as a click into the terminal box does.
        KeyBinding{KeyAction::Connect, QKeySequence(Qt::Key_F6), false, false},
        KeyBinding{KeyAction::DeleteLine, QKeySequence(Qt::Key_Delete), true, false},
        KeyBinding{KeyAction::InsertLine, QKeySequence(Qt::Key_Insert), true, false},
    };
    return kBindings;
}

QString keyName(KeyAction action)
{
    for (const KeyBinding& binding : keyBindings()) {
        if (binding.action != action)
            continue;
        const QString keys = binding.keys.toString(QKeySequence::NativeText);
        return binding.inProgramList ? keys + QStringLiteral(" in the program list") : keys;
    }
    return {};
}

}  // namespace nubric

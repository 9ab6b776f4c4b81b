/*
 * An event filter that makes a plain Return or Enter click the enabled push button it watches;
 * other events and keys pass on unchanged.
 */
#include "window/returnpressesbutton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace nubric {

bool ReturnPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Modifiers but the keypad's are left to shortcuts; a held key presses once.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Anything that is not a push button, another key, a modified key or a disabled button goes on
    // to the watched object as usual.
    if (button == nullptr || !enter || !plain || !button->isEnabled())
        return QObject::eventFilter(watched, event);
    if (!key->isAutoRepeat())
        button->click();
    // Auto-repeats are still consumed, so they neither reach the button's parent nor click again.
    return true;
}

}  // namespace nubric

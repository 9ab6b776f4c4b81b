#pragma once

#include <QString>

#include "editor/boxtexts.h"

class QWidget;

namespace nubric {

// What a screen reader says of each control: a name and a description in
// the words the window shows, never the object names scripts use.

// The name of a number or text box of the grid, from the captions of the
// buttons that read it: "Value for A =, B =, C =, D =".
QString boxAccessibleName(Box box);

// Names and describes every control of the tool's window, found by object name.
void nameForAccessibility(QWidget& form);

}  // namespace nubric

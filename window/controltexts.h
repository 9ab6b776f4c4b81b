#pragma once

#include <QString>

#include "window/controltable.h"

namespace nubric {

// The texts a control of the table shows and a screen reader says, with its
// command's, its box's and its key's parts filled in. A screen reader hears
// the words the window shows, never the object names scripts use.

// A button's caption or the text a box starts with; empty for the others.
QString captionOf(const Control& control);

// Empty for a control without one.
QString toolTipOf(const Control& control);

// Empty where the caption speaks for the control.
QString accessibleNameOf(const Control& control);

QString accessibleDescriptionOf(const Control& control);

}  // namespace nubric

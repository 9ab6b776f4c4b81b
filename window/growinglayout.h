#pragma once

#include <QRect>
#include <QSize>
#include <optional>
#include <string_view>

namespace nubric {

struct Control;

// The window's smallest and first size, in device-independent pixels.
QSize defaultWindowSize();

// Where the control of that object name sits in a window of the given size,
// or nothing for a name without a place. At the default size every control
// sits exactly where the design grid puts it; the room a larger window adds
// goes to the file list, the program list and the terminal box, while the
// buttons and number boxes keep their size and order and move along. A size
// below the default is taken as the default.
std::optional<QRect> geometryAt(std::string_view name, QSize windowSize);
// The same for a control of the table, which always has its place.
QRect geometryOf(const Control& control, QSize windowSize);

}  // namespace nubric

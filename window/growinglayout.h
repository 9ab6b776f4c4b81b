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

// The room a notice takes at the window's foot: its height, gap included, and
// whether the window grew by it. A window that grew places its controls as
// the window it was; one that could not grow takes the height from the
// terminal box, down to kSmallestTerminal.
struct NoticeRoom {
    int height = 0;
    bool windowGrew = false;
};
inline constexpr int kSmallestTerminal = 30;
QRect geometryOf(const Control& control, QSize windowSize, NoticeRoom notice);

// Where the notice itself sits: across the window below the terminal box, from
// the left edge of the file list to the right edge of the terminal box.
QRect noticeGeometry(QSize windowSize, NoticeRoom notice, int gap);

}  // namespace nubric

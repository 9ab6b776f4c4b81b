#pragma once

#include <QRect>
#include <QSize>
#include <optional>
#include <string_view>

namespace nubric {

struct Control;

// Every place below is for a zoom in percent (Zoom): at 100 % the design's
// own pixels, at 200 % twice each of them, an edge of one cell where the next
// one's begins at every zoom.
inline constexpr int kDesignZoom = 100;

// The window's smallest and first size, in device-independent pixels.
QSize defaultWindowSize(int zoom = kDesignZoom);

// Where the control of that object name sits in a window of the given size,
// or nothing for a name without a place. At the default size every control
// sits exactly where the design grid puts it; the room a larger window adds
// goes to the file list, the program list and the terminal box, while the
// buttons and number boxes keep their size and order and move along. A size
// below the default is taken as the default.
std::optional<QRect> geometryAt(std::string_view name, QSize windowSize, int zoom = kDesignZoom);
// The same for a control of the table, which always has its place.
QRect geometryOf(const Control& control, QSize windowSize, int zoom = kDesignZoom);

// The room a notice takes at the window's foot: its height, gap included, and
// whether the window grew by it. A window that grew places its controls as
// the window it was; one that could not grow takes the height from the
// terminal box, down to kSmallestTerminal.
struct NoticeRoom {
    int height = 0;
    bool windowGrew = false;
};
inline constexpr int kSmallestTerminal = 30;
QRect geometryOf(const Control& control, QSize windowSize, NoticeRoom notice, int zoom = kDesignZoom);

// Where the notice itself sits: across the window below the terminal box, from
// the left edge of the file list to the right edge of the terminal box.
QRect noticeGeometry(QSize windowSize, NoticeRoom notice, int gap, int zoom = kDesignZoom);

// The largest zoom (a step of Zoom) whose smallest window, with room for a
// title bar, fits in the room the screen gives; 100 % at the least.
int largestZoomFitting(QSize screenRoom);

// The font size of the window's text at the zoom, in pixels: 11 at 100 %.
int windowFontPixels(int zoom = kDesignZoom);

}  // namespace nubric

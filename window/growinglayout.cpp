/*
 * Turns the design's twip places into pixel rectangles at a zoom and shares out the room that a
 * window larger than the design adds. Each geometry is measured against defaultWindowSize at the
 * same zoom. The notice form of geometryOf adjusts that result for a bar at the window's foot, and
 * noticeGeometry places the bar from the terminal and file list that it lays out.
 */
#include "window/growinglayout.h"

#include <algorithm>

#include "window/controltable.h"
#include "window/zoom.h"

namespace nubric {

namespace {

constexpr int kFontPixels = 11;
constexpr int kFrameAllowance = 8;
constexpr int kTitleAllowance = 40;

// The edges scale, not the lengths: what meets at one zoom meets at every zoom.
QRect pixels(const Place& place, int zoom)
{
    // Integer division truncates each edge: File1's {120, 2160, 1935, 4380} gives edges 8, 144,
    // 137 and 436 before scaling.
    const int left = Zoom::scaled(place.left / kTwipsPerPixel, zoom);
    const int top = Zoom::scaled(place.top / kTwipsPerPixel, zoom);
    const int right = Zoom::scaled((place.left + place.width) / kTwipsPerPixel, zoom);
    const int bottom = Zoom::scaled((place.top + place.height) / kTwipsPerPixel, zoom);
    return {left, top, right - left, bottom - top};
}

}  // namespace

QSize defaultWindowSize(int zoom)
{
    return pixels(kClientArea, zoom).size();
}

int largestZoomFitting(QSize screenRoom)
{
    // The desktop's title bar and frame are not the window's own: room for them.
    const QSize room = screenRoom - QSize(kFrameAllowance, kTitleAllowance);
    // A step that fits replaces the result, so the last fitting step in kSteps order wins; if none
    // fits, kNormal stays.
    int largest = Zoom::kNormal;
    for (const int step : Zoom::kSteps)
        if (defaultWindowSize(step).width() <= room.width() && defaultWindowSize(step).height() <= room.height())
            largest = step;
    return largest;
}

int windowFontPixels(int zoom)
{
    return Zoom::scaled(kFontPixels, zoom);
}

std::optional<QRect> geometryAt(std::string_view name, QSize windowSize, int zoom)
{
    const Control* control = controlNamed(name);
    if (control == nullptr)
        return std::nullopt;
    return geometryOf(*control, windowSize, zoom);
}

QRect geometryOf(const Control& control, QSize windowSize, int zoom)
{
    const QSize base = defaultWindowSize(zoom);
    const int wider = std::max(0, windowSize.width() - base.width());
    const int taller = std::max(0, windowSize.height() - base.height());
    // File names are short, program lines long: the program list gets most.
    const int filesWider = wider / 4;

    QRect rect = pixels(control.cell, zoom);
    switch (control.growth) {
    case Growth::None:
        break;
    case Growth::FileList:
        rect.adjust(0, 0, filesWider, taller);
        break;
    case Growth::ProgramList:
        rect.adjust(filesWider, 0, wider, taller);
        break;
    case Growth::UnderProgram:
        rect.translate(filesWider, taller);
        break;
    case Growth::Terminal:
        rect.translate(wider, 0);
        rect.setHeight(rect.height() + taller);
        break;
    case Growth::RightBlock:
        rect.translate(wider, 0);
        break;
    }
    return rect;
}

QRect geometryOf(const Control& control, QSize windowSize, NoticeRoom notice, int zoom)
{
    if (notice.height <= 0)
        return geometryOf(control, windowSize, zoom);
    if (notice.windowGrew)
        return geometryOf(control, QSize(windowSize.width(), windowSize.height() - notice.height), zoom);
    QRect rect = geometryOf(control, windowSize, zoom);
    if (control.growth == Growth::Terminal) {
        const int smallest = Zoom::scaled(kSmallestTerminal, zoom);
        // The terminal gives up the notice's height, but not below the smallest: with height 80,
        // smallest 30 and a notice of 60 it keeps 30, and one already under 30 keeps its own
        // height.
        rect.setHeight(std::max(std::min(rect.height(), smallest), rect.height() - notice.height));
    }
    return rect;
}

QRect noticeGeometry(QSize windowSize, NoticeRoom notice, int gap, int zoom)
{
    QRect terminal;
    QRect files;
    for (const Control& control : controlTable()) {
        if (control.growth == Growth::Terminal)
            terminal = geometryOf(control, windowSize, notice, zoom);
        else if (control.growth == Growth::FileList)
            files = geometryOf(control, windowSize, notice, zoom);
    }
    // QRect's right and bottom are inclusive, hence the +1: the bar starts one pixel below the
    // terminal plus the gap and spans from the file list's left edge to the terminal's right edge.
    return {files.left(), terminal.bottom() + 1 + gap, terminal.right() - files.left() + 1,
            std::max(0, notice.height - gap)};
}

}  // namespace nubric

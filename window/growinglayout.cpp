#include "window/growinglayout.h"

#include <algorithm>

#include "window/controltable.h"

namespace nubric {

namespace {

QRect pixels(const Place& place)
{
    return {place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
            place.height / kTwipsPerPixel};
}

}  // namespace

QSize defaultWindowSize()
{
    return pixels(kClientArea).size();
}

std::optional<QRect> geometryAt(std::string_view name, QSize windowSize)
{
    const Control* control = controlNamed(name);
    if (control == nullptr)
        return std::nullopt;
    return geometryOf(*control, windowSize);
}

QRect geometryOf(const Control& control, QSize windowSize)
{
    const QSize base = defaultWindowSize();
    const int wider = std::max(0, windowSize.width() - base.width());
    const int taller = std::max(0, windowSize.height() - base.height());
    // File names are short, program lines long: the program list gets most.
    const int filesWider = wider / 4;

    QRect rect = pixels(control.cell);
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

QRect geometryOf(const Control& control, QSize windowSize, NoticeRoom notice)
{
    if (notice.height <= 0)
        return geometryOf(control, windowSize);
    if (notice.windowGrew)
        return geometryOf(control, QSize(windowSize.width(), windowSize.height() - notice.height));
    QRect rect = geometryOf(control, windowSize);
    if (control.growth == Growth::Terminal)
        rect.setHeight(std::max(std::min(rect.height(), kSmallestTerminal), rect.height() - notice.height));
    return rect;
}

QRect noticeGeometry(QSize windowSize, NoticeRoom notice, int gap)
{
    QRect terminal;
    QRect files;
    for (const Control& control : controlTable()) {
        if (control.growth == Growth::Terminal)
            terminal = geometryOf(control, windowSize, notice);
        else if (control.growth == Growth::FileList)
            files = geometryOf(control, windowSize, notice);
    }
    return {files.left(), terminal.bottom() + 1 + gap, terminal.right() - files.left() + 1,
            std::max(0, notice.height - gap)};
}

}  // namespace nubric

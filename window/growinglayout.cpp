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

}  // namespace nubric

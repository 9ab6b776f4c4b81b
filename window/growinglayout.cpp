#include "window/growinglayout.h"

#include <algorithm>

#include "window/layout.h"

namespace nubric {

namespace {

QRect pixels(const Place& place)
{
    return {place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
            place.height / kTwipsPerPixel};
}

// How a control takes part when the window grows.
enum class Growth {
    None,            // the logo
    FileList,        // wider by a quarter of the extra width, taller by all the extra height
    ProgramList,     // right of the file list, wider by the rest, taller by all
    UnderProgram,    // New, Delete, Insert: follow the program list's bottom left corner
    Terminal,        // right-aligned, taller by all the extra height
    RightBlock,      // the grid, its boxes and the file row: right-aligned, size kept
};

Growth growthOf(std::string_view name)
{
    if (name == "Picture1")
        return Growth::None;
    if (name == "File1")
        return Growth::FileList;
    if (name == "List1")
        return Growth::ProgramList;
    if (name == "Command61" || name == "Command9" || name == "Command10")
        return Growth::UnderProgram;
    if (name == "Text8")
        return Growth::Terminal;
    return Growth::RightBlock;
}

}  // namespace

QSize defaultWindowSize()
{
    return pixels(kClientArea).size();
}

std::optional<QRect> geometryAt(std::string_view name, QSize windowSize)
{
    const std::optional<Place> place = placeOf(name);
    if (!place)
        return std::nullopt;
    const QSize base = defaultWindowSize();
    const int wider = std::max(0, windowSize.width() - base.width());
    const int taller = std::max(0, windowSize.height() - base.height());
    // File names are short, program lines long: the program list gets most.
    const int filesWider = wider / 4;

    QRect rect = pixels(*place);
    switch (growthOf(name)) {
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

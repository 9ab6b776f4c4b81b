#include "window/caption.h"

#include "common/version.h"
#include "link/portsettings.h"

namespace nubric {

std::string windowCaption(std::string_view portItem)
{
    std::string caption = "Nubric " + std::string(kVersion) + "  ";
    if (!isDevicePath(portItem))
        caption += "COM";
    caption += portItem;
    return caption;
}

}  // namespace nubric

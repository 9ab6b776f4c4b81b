#include "window/caption.h"

#include "common/printabletext.h"
#include "common/version.h"
#include "port/networkname.h"

namespace nubric {

std::string windowCaption(std::string_view portItem, PortOrigin origin)
{
    std::string caption = "Nubric " + std::string(kVersion);
    if (portItem.empty())
        return caption;
    caption += "  ";
    // "COM3" is port 3, as "3" is: never "COMCOM3". An item that names no
    // port gets no "COM" to make it look like one.
    if (isDevicePath(portItem) || hasNetworkScheme(portItem) || !portDevice(portItem))
        caption += printableText(portItem);
    else
        caption += "COM" + printableText(withoutComPrefix(portItem));
    if (origin == PortOrigin::LastChosen)
        caption += " (your last port)";
    return caption;
}

std::string windowCaption(const PortResult<PortSetting>& inUse)
{
    return inUse ? windowCaption(inUse.value().item, inUse.value().origin) : windowCaption("");
}

}  // namespace nubric

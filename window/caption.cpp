#include "window/caption.h"

#include "common/printabletext.h"
#include "common/version.h"
#include "port/networkname.h"
#include "port/portsettings.h"

namespace nubric {

std::string windowCaption(std::string_view portItem)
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
    return caption;
}

}  // namespace nubric

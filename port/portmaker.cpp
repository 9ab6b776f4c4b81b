#include "port/portmaker.h"

#include "port/networkname.h"
#include "port/networkport.h"
#include "port/qtserialport.h"

namespace nubric {

std::unique_ptr<SerialPort> makeSystemPort(const std::string& device)
{
    // The kind of port follows from the name: rfc2217:// and socket:// name a
    // port server on another computer, anything else a serial device.
    if (hasNetworkScheme(device))
        return std::make_unique<NetworkPort>();
    return std::make_unique<QtSerialPort>();
}

}  // namespace nubric

#include "port/portmaker.h"

#include "port/qtserialport.h"

namespace nubric {

std::unique_ptr<SerialPort> makeSystemPort(const std::string&)
{
    // The kind of port follows from the name; a device path is a serial device.
    return std::make_unique<QtSerialPort>();
}

}  // namespace nubric

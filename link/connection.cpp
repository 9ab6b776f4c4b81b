#include "link/connection.h"

namespace nubric {

PortResult<void> openBoardPort(SerialPort& port, const PortResult<SerialSettings>& line)
{
    port.delay(kOpenDelayMilliseconds);
    if (!line) {
        // Every opening closes a port still open from before, this one too.
        port.close();
        return line.error();
    }
    return port.open(line.value());
}

}  // namespace nubric

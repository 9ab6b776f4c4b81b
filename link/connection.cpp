#include "link/connection.h"

#include <string>

#include "port/portdiagnosis.h"
#include "port/portsettings.h"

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

PortResult<void> connectPort(SerialPort& port, TextBox& box, const std::filesystem::path& settingsFile,
                             const PortFacts& facts)
{
    PortResult<void> opened = openBoardPort(port, boardSettings(settingsFile));
    if (opened)
        box.showReason("");
    else
        showPortError(box, opened.error(), facts);
    return opened;
}

void showPortError(TextBox& box, const PortError& error, const PortFacts& facts)
{
    box.setText(std::string(kComError));
    box.showReason(portDiagnosis(error, facts));
}

}  // namespace nubric

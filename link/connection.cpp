#include "link/connection.h"

#include <string>

#include "link/portdiagnosis.h"
#include "link/portsettings.h"

namespace nubric {

PortResult<void> connectPort(SerialPort& port, TextBox& box, const std::filesystem::path& settingsFile,
                             const PortFacts& facts)
{
    const PortResult<SerialSettings> settings = boardSettings(settingsFile);
    port.delay(kOpenDelayMilliseconds);
    if (!settings) {
        // Every opening closes a port still open from before, this one too.
        port.close();
        showPortError(box, settings.error(), facts);
        return settings.error();
    }
    PortResult<void> opened = port.open(settings.value());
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

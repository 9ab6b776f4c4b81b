#include "link/connection.h"

#include <string>

#include "link/portsettings.h"

namespace nubric {

PortResult<void> connectPort(SerialPort& port, TextBox& box, const std::filesystem::path& settingsFile)
{
    const PortResult<SerialSettings> settings = boardSettings(settingsFile);
    port.delay(kOpenDelayMilliseconds);
    if (!settings) {
        // Every opening closes a port still open from before, this one too.
        port.close();
        showPortError(box, settings.error());
        return settings.error();
    }
    PortResult<void> opened = port.open(settings.value());
    if (opened)
        box.showReason("");
    else
        showPortError(box, opened.error());
    return opened;
}

void showPortError(TextBox& box, const PortError& error)
{
    box.setText(std::string(kComError));
    box.showReason(portErrorText(error));
}

}  // namespace nubric

#include "link/connection.h"

#include "link/portsettings.h"

namespace nubric {

bool connectPort(SerialPort& port, TextBox& box, const std::filesystem::path& settingsFile)
{
    const PortSetting setting = readPortSetting(settingsFile);
    port.DELAY(kOpenDelayMilliseconds);
    // Opened even without a port: a port still open from before closes, as every opening does.
    if (port.OPENCOM(portText(setting.port)) != 0) {
        box.showReason("");
        return true;
    }
    box.setText(std::string(kComError));
    box.showReason(setting.port.empty() ? setting.problem : port.failureReason());
    return false;
}

}  // namespace nubric

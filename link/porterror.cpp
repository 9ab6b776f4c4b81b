/*
 * Turns a port error into the line shown to the user. For most kinds, the error's detail names the
 * device or setting, and it is set into a fixed sentence.
 */
#include "link/porterror.h"

namespace nubric {

std::string portErrorText(const PortError& error)
{
    const std::string& detail = error.detail;
    switch (error.kind) {
    case PortErrorKind::NoSuchPort:
        return "no such port: " + detail;
    case PortErrorKind::NotSerialDevice:
        return "not a serial device: " + detail;
    case PortErrorKind::PermissionDenied:
        return "permission denied on " + detail
            + ": join the dialout group (sudo usermod -aG dialout $USER) and log in again";
    case PortErrorKind::Busy:
        return "held by another program: " + detail;
    case PortErrorKind::Disconnected:
        // The detail is not shown for a lost device.
        return "device disconnected";
    case PortErrorKind::BadSetting:
        return "no port named " + detail
            + ": Nubric.ini gives a port number or a device path such as /dev/ttyUSB0";
    // These two kinds carry their whole text in the detail, which is returned as it stands.
    case PortErrorKind::NoSetting:
    case PortErrorKind::System:
        break;
    }
    return detail;
}

}  // namespace nubric

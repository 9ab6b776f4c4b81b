/*
 * Turns a PortError into the reason shown to the user and its kind into a name for scripts.
 * portErrorText first hands network names and network failures to the network helpers, then builds
 * one sentence per kind from the detail made printable. Kinds without a sentence of their own fall
 * back to the detail as it came. portErrorKindName maps each kind to a fixed name, with System
 * giving "system".
 */
#include "port/porterror.h"

#include "common/printabletext.h"
#include "port/networkdiagnosis.h"
#include "port/networkerror.h"
#include "port/networkname.h"
#include "port/serialport.h"

namespace nubric {

std::string portErrorText(const PortError& error)
{
    // A bad item that starts with a network scheme gets the network name's own explanation instead
    // of the generic "no port named" text.
    if (error.kind == PortErrorKind::BadSetting && hasNetworkScheme(error.detail))
        return badNetworkNameText(error.detail);
    // The two setting kinds are kept out of this test, since their detail is a settings item or a
    // message rather than a port.
    if (error.kind != PortErrorKind::BadSetting && error.kind != PortErrorKind::NoSetting && isNetworkError(error))
        return networkErrorText(error);
    // Paths and items come from a file the user wrote: shown, never raw.
    const std::string detail = printableText(error.detail);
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
        return "device disconnected";
    case PortErrorKind::Stalled:
        return "device stalled: it took nothing for " + std::to_string(SerialPort::kStallTimeout.count()) + " seconds";
    case PortErrorKind::BadSetting:
        return "no port named " + detail
            + ": Nubric.ini gives a port number, a device path such as /dev/ttyUSB0, or a network port such as "
              "rfc2217://lab1:2001";
    case PortErrorKind::HostNotFound:
    case PortErrorKind::NothingListens:
    case PortErrorKind::Refused:
    case PortErrorKind::NoAnswer:
        return networkErrorText(error);
    // NoSetting's detail is already a whole message, such as "settings file missing: " and the
    // path. System's detail holds the system's words. Both are returned unchanged below.
    case PortErrorKind::NoSetting:
    case PortErrorKind::System:
        break;
    }
    return error.detail;
}

std::string_view portErrorKindName(PortErrorKind kind)
{
    switch (kind) {
    case PortErrorKind::NoSuchPort:
        return "noSuchPort";
    case PortErrorKind::NotSerialDevice:
        return "notSerialDevice";
    case PortErrorKind::PermissionDenied:
        return "permissionDenied";
    case PortErrorKind::Busy:
        return "busy";
    case PortErrorKind::Disconnected:
        return "disconnected";
    case PortErrorKind::Stalled:
        return "stalled";
    case PortErrorKind::HostNotFound:
        return "hostNotFound";
    case PortErrorKind::NothingListens:
        return "nothingListens";
    case PortErrorKind::Refused:
        return "refused";
    case PortErrorKind::NoAnswer:
        return "noAnswer";
    case PortErrorKind::BadSetting:
        return "badSetting";
    case PortErrorKind::NoSetting:
        return "noSetting";
    case PortErrorKind::System:
        break;
    }
    // A value outside the enum also ends here.
    return "system";
}

}  // namespace nubric

#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace nubric {

// Why the board's port could not be opened or was lost.
enum class PortErrorKind {
    NoSuchPort,        // detail: the device path
    NotSerialDevice,   // detail: the path, which names something else
    PermissionDenied,  // detail: the device path
    Busy,              // held by another program; detail: the device path
    Disconnected,      // the open device went away; detail: the device path
    Stalled,           // the open device took nothing for too long; detail: the device path
    BadSetting,        // the settings item names no port; detail: the item as written
    NoSetting,         // the settings file gives no item; detail: what is wrong with it
    System,            // anything else; detail: the device and the system's words
};

using PortError = Error<PortErrorKind>;

template <class T>
using PortResult = Result<T, PortErrorKind>;

// The reason shown beside "COM ERROR": plain words for the user.
std::string portErrorText(const PortError& error);

// The kind's name for scripts, such as "noSuchPort" or "busy".
std::string_view portErrorKindName(PortErrorKind kind);

}  // namespace nubric

#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace nubric {

// Why the board's port could not be opened or was lost.
enum class PortErrorKind {
    NoSuchPort,        // detail: the device path
    NotSerialDevice,   // detail: the path, which names something else, or a network port that is no RFC 2217 one
    PermissionDenied,  // detail: the device path
    Busy,              // held by another program; detail: the device path
    Disconnected,      // the open device or connection went away; detail: the device path or port
    Stalled,           // the open device took nothing for too long; detail: the device path or port
    HostNotFound,      // a network port's host is not known; detail: the port and the system's words
    NothingListens,    // no server takes connections at a network port; detail: the port
    Refused,           // the server turned the client away; detail: the port and what it said
    NoAnswer,          // the server's computer did not answer in time; detail: the port and the words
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

#pragma once

#include <string>

#include "port/portdiagnosis.h"
#include "port/porterror.h"

namespace nubric {

// The short reason for a network port's failure, as portErrorText gives it
// for any port: "nothing listens at lab1:2001: rfc2217://lab1:2001".
std::string networkErrorText(const PortError& error);

// The short reason, then what to do where it is read, as portDiagnosis
// gives it for any port: for a host that is not known, to check the name or
// give an address; for nothing listening, whether ser2net runs there on that
// port; for a server that turned the client away, that ser2net takes one
// client at a time; for no answer, whether the computer is on and reachable;
// for a lost or stalled connection, what to look at and how to go on; for a
// server that is no RFC 2217 one, the socket:// name and ser2net's accepter.
std::string networkDiagnosis(const PortError& error, DiagnosisFor reader);

// Why a settings item that begins like a network port names none:
// "no port named rfc2217://lab1: it has no port number after the host: ...".
std::string badNetworkNameText(const std::string& item);

}  // namespace nubric

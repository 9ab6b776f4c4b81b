#pragma once

#include <string>
#include <string_view>

#include "port/porterror.h"

namespace nubric {

// The words of a host name's failed lookup that was no answer ("unknown")
// but a name service that failed or did not answer in time begin so.
inline constexpr std::string_view kNameServiceWords = "the name service";

// A failure of a port on the network: its kind, the port's name, and the
// words that say more where there are any (the system's, or what the server
// said before it closed the connection).
PortError networkError(PortErrorKind kind, const std::string& name, std::string_view words = {});

// The two parts of a network port's error; empty parts for any other.
struct NetworkErrorParts {
    std::string name;
    std::string words;
};

// Whether the error is a network port's (its detail begins with its name).
bool isNetworkError(const PortError& error);
NetworkErrorParts networkErrorParts(const PortError& error);

}  // namespace nubric

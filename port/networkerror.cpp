#include "port/networkerror.h"

#include "port/networkname.h"

namespace nubric {

namespace {

// A name holds no control character, so a line end parts it from the words.
constexpr char kPartsApart = '\n';

}  // namespace

PortError networkError(PortErrorKind kind, const std::string& name, std::string_view words)
{
    std::string detail = name;
    if (!words.empty()) {
        detail += kPartsApart;
        detail += words;
    }
    return {kind, std::move(detail)};
}

bool isNetworkError(const PortError& error)
{
    return hasNetworkScheme(error.detail);
}

NetworkErrorParts networkErrorParts(const PortError& error)
{
    if (!isNetworkError(error))
        return {};
    const std::size_t apart = error.detail.find(kPartsApart);
    if (apart == std::string::npos)
        return {error.detail, {}};
    return {error.detail.substr(0, apart), error.detail.substr(apart + 1)};
}

}  // namespace nubric

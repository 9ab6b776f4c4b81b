#include "port/networkname.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include <arpa/inet.h>

#include "common/printabletext.h"

namespace nubric {

namespace {

// The text includes "://" and is in lower case, so it serves both for matching and for writing the
// name out.
struct Scheme {
    std::string_view text;
    NetworkProtocol protocol;
};

// The first entry is also what schemeText gives for a protocol that has no entry.
constexpr std::array<Scheme, 2> kSchemes{{
    {"rfc2217://", NetworkProtocol::Rfc2217},
    {"socket://", NetworkProtocol::Raw},
}};

// The longest name the name service takes.
constexpr std::size_t kMaxHostName = 253;
// Port 0 is rejected separately, so a valid port is 1 to 65535.
constexpr int kMaxTcpPort = 65535;

bool startsWithCaseless(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char want, char got) {
               return want == std::tolower(static_cast<unsigned char>(got));
           });
}

const Scheme* schemeOf(std::string_view item)
{
    const auto found = std::find_if(kSchemes.begin(), kSchemes.end(),
                                    [&](const Scheme& scheme) { return startsWithCaseless(item, scheme.text); });
    // Points into the constant table, so the pointer stays valid. It is nullptr when no scheme
    // matches.
    return found == kSchemes.end() ? nullptr : &*found;
}

std::string_view schemeText(NetworkProtocol protocol)
{
    for (const Scheme& scheme : kSchemes)
        if (scheme.protocol == protocol)
            return scheme.text;
    return kSchemes.front().text;
}

bool isHostCharacter(char c)
{
    // Letters, digits, '-', '.' and '_': the characters of a host name or IPv4 address, also used
    // for an IPv6 zone.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

// Why the text is no host a connection can be asked for; nothing when it is one.
std::optional<std::string> hostProblem(std::string_view host, bool bracketed)
{
    if (host.empty())
        return std::string("has no host before the port number");
    if (bracketed) {
        // A zone ("%eth0") names the interface of a link-local address.
        const std::string address(host.substr(0, host.find('%')));
        // With no '%', find gives npos, so address is the whole host and std::min keeps the zone
        // at an empty view past the end. "fe80::1%eth0" gives the address "fe80::1" and the zone
        // "eth0".
        const std::string_view zone = host.substr(std::min(host.size(), address.size() + 1));
        in6_addr parsed{};
        // A '%' must be followed by a zone that is not empty and holds only host characters, so
        // "fe80::1%" is rejected.
        if (inet_pton(AF_INET6, address.c_str(), &parsed) != 1
            || (address.size() < host.size() && (zone.empty() || !std::all_of(zone.begin(), zone.end(), isHostCharacter))))
            return "has no IPv6 address in its brackets: [" + printableText(host) + "]";
        return std::nullopt;
    }
    if (host.find(':') != std::string_view::npos)
        return "names an IPv6 address without brackets: write it as [" + printableText(host) + "]";
    // A host may not start with a dot or hold two dots in a row. A trailing dot is allowed.
    if (host.size() > kMaxHostName || !std::all_of(host.begin(), host.end(), isHostCharacter)
        || host.front() == '.' || host.find("..") != std::string_view::npos)
        return "has no host name or address before the port number: " + printableText(host);
    if (host.find_first_not_of("0123456789.") == std::string_view::npos) {
        in_addr parsed{};
        if (inet_pton(AF_INET, std::string(host).c_str(), &parsed) != 1)
            return "has no IPv4 address: " + printableText(host);
    }
    return std::nullopt;
}

}  // namespace

bool hasNetworkScheme(std::string_view item)
{
    return schemeOf(item) != nullptr;
}

std::variant<NetworkName, std::string> parseNetworkName(std::string_view item)
{
    const Scheme* scheme = schemeOf(item);
    if (scheme == nullptr)
        return std::string("is no network port: it begins with rfc2217:// or socket://");
    NetworkName name;
    name.protocol = scheme->protocol;
    std::string_view rest = item.substr(scheme->text.size());
    // The example shows the scheme in the table's lower case, even when the item was written in
    // capitals.
    const std::string example = std::string(scheme->text) + "lab1:2001";

    std::string_view host;
    std::string_view afterHost;
    const bool bracketed = rest.starts_with('[');
    if (bracketed) {
        // The first ']' ends the address. The host excludes the brackets, and anything after them
        // must be the colon and the port.
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return std::string("opens a bracket for an IPv6 address that it does not close");
        host = rest.substr(1, close - 1);
        afterHost = rest.substr(close + 1);
    } else {
        const std::size_t colon = rest.rfind(':');
        host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
        afterHost = colon == std::string_view::npos ? std::string_view() : rest.substr(colon);
    }
    if (std::optional<std::string> problem = hostProblem(host, bracketed))
        return *problem;
    // afterHost still starts with its colon. "[::1]2001", a missing colon, or a bare ":" all count
    // as having no port.
    if (!afterHost.starts_with(':') || afterHost.size() == 1)
        return "has no port number after the host: write it as " + example;

    const std::string_view digits = afterHost.substr(1);
    // With digits only, find_first_not_of gives npos, and std::min turns that into the full
    // length.
    const std::size_t end = std::min(digits.find_first_not_of("0123456789"), digits.size());
    if (end == 0)
        return "has no port number after the host: write it as " + example;
    if (end < digits.size())
        return "has more after its port number: " + printableText(digits.substr(end)) + "; write it as " + example;
    int port = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + end, port);
    // from_chars reports an error for a value too big for int, so "99999999999" is caught here
    // along with 0 and 70000.
    if (error != std::errc() || last != digits.data() + end || port < 1 || port > kMaxTcpPort)
        return "has a port number outside 1 to 65535: " + printableText(digits);
    name.host = std::string(host);
    name.port = static_cast<std::uint16_t>(port);
    return name;
}

std::string networkEndpointText(const NetworkName& name)
{
    // Only an IPv6 host can hold a colon once it has been parsed, so a colon is what brings its
    // brackets back.
    const bool ipv6 = name.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + name.host + "]" : name.host) + ":" + std::to_string(name.port);
}

std::string networkNameText(const NetworkName& name)
{
    return std::string(schemeText(name.protocol)) + networkEndpointText(name);
}

// parseNetworkName with the reason dropped: nothing for an item without a scheme and nothing for
// one that does not parse.
std::optional<NetworkName> networkName(std::string_view device)
{
    if (!hasNetworkScheme(device))
        return std::nullopt;
    std::variant<NetworkName, std::string> parsed = parseNetworkName(device);
    if (NetworkName* name = std::get_if<NetworkName>(&parsed))
        return std::move(*name);
    return std::nullopt;
}

}  // namespace nubric

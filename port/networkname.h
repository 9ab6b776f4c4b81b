#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nubric {

// How a port server on another computer carries the board's line.
enum class NetworkProtocol {
    Rfc2217,  // Telnet with the COM port option: the line settings and modem lines travel too
    Raw,      // plain TCP: the bytes alone, the line as the server's configuration sets it
};

// A board on another computer's serial port, reached through a port server
// such as ser2net: "rfc2217://HOST:PORT" or "socket://HOST:PORT", HOST a
// name, an IPv4 address or an IPv6 address in brackets.
struct NetworkName {
    NetworkProtocol protocol = NetworkProtocol::Rfc2217;
    std::string host;  // without the brackets of an IPv6 address
    std::uint16_t port = 0;

    bool operator==(const NetworkName&) const = default;
};

// Whether the item is meant as a network port: it begins with "rfc2217://"
// or "socket://", in any case. Whether it is a good one is parseNetworkName's.
bool hasNetworkScheme(std::string_view item);

// The network port an item names, or why it names none, in words that follow
// the item ("has no port number after the host: ...").
std::variant<NetworkName, std::string> parseNetworkName(std::string_view item);

// The name as the tool writes and shows it: the scheme in lower case,
// brackets around an IPv6 address, "rfc2217://lab1:2001".
std::string networkNameText(const NetworkName& name);

// "lab1:2001", "[::1]:2001": where the server is, without the scheme.
std::string networkEndpointText(const NetworkName& name);

// The network port a device string names, when it names one well.
std::optional<NetworkName> networkName(std::string_view device);

}  // namespace nubric

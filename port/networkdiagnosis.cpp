/*
 * Turns a network port's PortError into words for a reader. networkErrorParts splits the error's
 * detail into the port's name and the system's or server's words. networkErrorText builds the
 * short reason from those parts, and networkDiagnosis puts that reason first and adds what to do
 * next. The advice depends on the reader through one NetworkStep table each for the command line,
 * the window, and the window while it retries by itself. So the same error kind ends with "run the
 * command again" in one place and "click into the terminal box again" in another.
 * badNetworkNameText explains a settings item that has a network scheme but does not parse.
 */
#include "port/networkdiagnosis.h"

#include <variant>

#include "common/printabletext.h"
#include "port/networkerror.h"
#include "port/networkname.h"
#include "port/serialport.h"

namespace nubric {

namespace {

// The phrases that depend on where the diagnosis is read. networkDiagnosis fits each one into its
// own sentence, so each is lower case and has no full stop, except reconnects, which is a whole
// sentence that goes after "; ".
struct NetworkStep {
    std::string_view tryAgain;   // "click into the terminal box again"
    std::string_view otherPort;  // how to give the port anew
    std::string_view reconnects; // after a lost connection
    std::string_view sendAgain;  // after a stalled one
};

// Wording for the window, where a click into the terminal box is what opens the port again.
constexpr NetworkStep kWindowStep{
    "click into the terminal box again",
    "right-click the terminal box, then Port, Other\u2026 to change it",
    "once the server takes connections again, the next click into the terminal box connects again.",
    "click Run or EEPROM, or into the terminal box, again",
};

// The window opens the port again by itself while it waits: no click asked for.
constexpr NetworkStep kWindowWaitingStep{
    "the terminal tries again by itself",
    kWindowStep.otherPort,
    "once the server takes connections again, the terminal connects again by itself.",
    kWindowStep.sendAgain,
};

// Wording for the command line, where the tool does not try again by itself, so each step asks for
// the command to be run again or for a new --port.
constexpr NetworkStep kCommandLineStep{
    "try again",
    "give it anew with --port",
    "once the server takes connections again, run the command again.",
    "run the command again",
};

// count() is written as seconds, so kStallTimeout must keep seconds as its unit. A timeout of 5
// seconds gives "5 seconds".
std::string seconds()
{
    return std::to_string(SerialPort::kStallTimeout.count()) + " seconds";
}

std::string withWords(std::string text, const std::string& words)
{
    return words.empty() ? text : text + " (" + printableText(words) + ")";
}

}  // namespace

std::string networkErrorText(const PortError& error)
{
    const NetworkErrorParts parts = networkErrorParts(error);
    const std::string name = printableText(parts.name);
    // The name is parsed again so that the host alone and the "host:port" endpoint can be shown.
    // When it does not parse, both fall back to the whole name.
    const std::optional<NetworkName> parsed = networkName(parts.name);
    const std::string host = parsed ? printableText(parsed->host) : name;
    const std::string endpoint = parsed ? printableText(networkEndpointText(*parsed)) : name;
    switch (error.kind) {
    case PortErrorKind::HostNotFound:
        // A lookup that failed at the name service, rather than getting an answer that the name is
        // unknown, is told apart only by words that begin with kNameServiceWords. networkDiagnosis
        // uses the same test.
        if (parts.words.starts_with(kNameServiceWords))
            return withWords("the name " + host + " could not be looked up: " + name, parts.words);
        return withWords("no computer named " + host + " is known: " + name, parts.words);
    case PortErrorKind::NothingListens:
        return "nothing listens at " + endpoint + ": " + name;
    case PortErrorKind::Refused:
        return "the server at " + endpoint + " turned the connection away: " + name
            + (parts.words.empty() ? std::string() : ", saying \"" + printableText(parts.words) + "\"");
    case PortErrorKind::NoAnswer:
        // No words means every address ran out of its time, so the message names the time instead.
        if (parts.words.empty())
            return "no answer from " + endpoint + " within " + seconds() + ": " + name;
        return withWords("no answer from " + endpoint + ": " + name, parts.words);
    case PortErrorKind::Disconnected:
        return withWords("connection lost: " + name, parts.words);
    case PortErrorKind::Stalled:
        return "connection stalled: " + name + " took nothing for " + seconds();
    case PortErrorKind::NotSerialDevice:
        return withWords("no RFC 2217 port: " + name, parts.words);
    default:
        break;
    }
    return parts.words.empty() ? name : name + ": " + printableText(parts.words);
}

std::string networkDiagnosis(const PortError& error, DiagnosisFor reader)
{
    // The window's plain wording is the fallback for any reader other than the command line or the
    // waiting window.
    const NetworkStep& step = reader == DiagnosisFor::CommandLine     ? kCommandLineStep
                              : reader == DiagnosisFor::WindowWaiting ? kWindowWaitingStep
                                                                      : kWindowStep;
    const NetworkErrorParts parts = networkErrorParts(error);
    const std::optional<NetworkName> parsed = networkName(parts.name);
    // When the name does not parse, "the server" and "PORT" stand in so that the advice still
    // reads as a sentence.
    const std::string host = parsed ? printableText(parsed->host) : std::string("the server");
    const std::string port = parsed ? std::to_string(parsed->port) : std::string("PORT");
    const std::string head = networkErrorText(error);
    const std::string tryAgain(step.tryAgain);
    switch (error.kind) {
    case PortErrorKind::HostNotFound:
        // A failing name service points to the network rather than to a wrong name, and an address
        // in place of the name needs no lookup.
        if (parts.words.starts_with(kNameServiceWords))
            return head + ". Is this computer on the network? Then " + tryAgain
                + "; the server's address in place of its name needs no name service.";
        return head + ". Check the name (ping " + host + " tries it), or use the server's address, such as "
            + (parsed && parsed->protocol == NetworkProtocol::Raw ? "socket" : "rfc2217") + "://192.168.1.20:" + port
            + ": " + std::string(step.otherPort) + ".";
    case PortErrorKind::NothingListens:
        // Shows the ser2net accepter for both schemes, because the name's scheme must match what
        // the server is set up to speak.
        return head + ". Is ser2net running on " + host + ", and does its configuration give port " + port
            + " (accepter: telnet(rfc2217),tcp," + port + " for rfc2217://, tcp," + port
            + " for socket://)? Then " + tryAgain + ".";
    case PortErrorKind::Refused:
        return head + ". ser2net lets one client at a time use a board: close the other connection (a terminal, "
                      "or this tool on another computer), then "
            + tryAgain + ".";
    case PortErrorKind::NoAnswer:
        return head + ". Is " + host + " switched on and reachable from here? A firewall on the way may drop "
                      "the connection. Then "
            + tryAgain + ".";
    case PortErrorKind::Disconnected:
        // step.reconnects is already a whole sentence, so no full stop is added here.
        return head + "; " + std::string(step.reconnects);
    case PortErrorKind::Stalled:
        return head + ", so it was closed; check the server and the network, then " + std::string(step.sendAgain)
            + ".";
    case PortErrorKind::NotSerialDevice:
        return head + ". A plain TCP port is named socket://" + (parsed ? printableText(networkEndpointText(*parsed)) : "HOST:PORT")
            + "; for RFC 2217, ser2net's accepter reads telnet(rfc2217),tcp," + port + ".";
    default:
        break;
    }
    return head;
}

std::string badNetworkNameText(const std::string& item)
{
    const std::variant<NetworkName, std::string> parsed = parseNetworkName(item);
    const std::string* problem = std::get_if<std::string>(&parsed);
    return "no port named " + printableText(item) + ": it " + (problem ? *problem : std::string("names no port"));
}

}  // namespace nubric

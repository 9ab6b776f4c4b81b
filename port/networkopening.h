#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "port/hostlookup.h"
#include "port/networkname.h"
#include "port/porterror.h"
#include "port/serialsettings.h"
#include "port/telnetcomport.h"

namespace nubric {

// The way to an open network port, one step at a time: the host looked up,
// a connection made to one of its addresses, and over RFC 2217 the line set
// and its settings answered. Each step goes on when its descriptor is ready
// or its time is up, so the same steps are driven by a caller's poll (a
// thread that may wait) or by an event loop (a thread that must not), and
// all of them end by one deadline.
class NetworkOpening {
public:
    using Clock = std::chrono::steady_clock;

    // What the next step waits for: a descriptor becoming ready for events
    // (poll's), or the time until, whichever comes first.
    struct Wait {
        int descriptor = -1;
        short events = 0;
        Clock::time_point until;
    };

    // The open connection, once the opening has succeeded.
    struct Connection {
        int socket = -1;
        // The Telnet state of an RFC 2217 port; nothing for a plain one.
        std::optional<TelnetComPort> telnet;
        // The board's bytes that came while the line was being set.
        std::string received;
    };

    // Begins opening line.device, which must be a network name, by the deadline.
    NetworkOpening(const NetworkName& name, const SerialSettings& line, Clock::time_point deadline);
    // Closes a connection not taken.
    ~NetworkOpening();
    NetworkOpening(const NetworkOpening&) = delete;
    NetworkOpening& operator=(const NetworkOpening&) = delete;

    Wait wait() const;
    // Goes as far as it can without waiting; at or past the deadline it ends.
    void step();
    // Steps until the end, waiting in poll between steps; a cancel descriptor
    // that becomes readable ends the opening as failed (no descriptor: -1).
    void finishWaiting(int cancel = -1);

    bool finished() const { return m_stage == Stage::Failed || m_stage == Stage::Open; }
    // Once finished: why it failed, or nothing when it is open.
    const std::optional<PortError>& failure() const { return m_failure; }
    // Once open: the connection, which the caller now owns.
    Connection take();

private:
    enum class Stage { LookingUp, Connecting, SettingLine, Open, Failed };

    void lookedUp();
    void connectNext();
    void connecting();
    void connected();
    void settingLine();
    bool receive();
    bool flushOutput();
    void fail(PortErrorKind kind, std::string_view words = {});
    void closeSocket();
    // What the server said before it closed, when it said something in words.
    std::string serverWords() const;

    const NetworkName m_name;
    const std::string m_shown;
    const SerialSettings m_line;
    const Clock::time_point m_deadline;
    Stage m_stage = Stage::LookingUp;
    std::unique_ptr<HostLookup> m_lookup;
    std::vector<SocketAddress> m_addresses;
    std::size_t m_next = 0;
    Clock::time_point m_attemptEnds;
    int m_socket = -1;
    // Why the addresses tried so far did not take the connection.
    bool m_refused = false;
    bool m_timedOut = false;
    std::string m_systemWords;
    std::optional<TelnetComPort> m_telnet;
    bool m_lineAsked = false;
    std::string m_output;
    std::string m_received;
    std::optional<PortError> m_failure;
};

}  // namespace nubric

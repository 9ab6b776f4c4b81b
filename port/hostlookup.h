#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>

namespace nubric {

// One address a connection can be tried at.
struct SocketAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// A host name looked up by the system's name service on a thread of its own,
// so that nobody waits for the answer longer than they choose: the name
// service has no deadline of its own and may take minutes. An address needs
// no service and is answered at once. Dropping the lookup never waits: a
// lookup still running ends by itself and its answer goes unheard.
class HostLookup {
public:
    // The answer: the addresses, or the system's words for why there are none.
    struct Answer {
        std::vector<SocketAddress> addresses;
        // True when the name service could not be asked or did not answer
        // for now (EAI_AGAIN), rather than saying the name is unknown.
        bool serviceFailed = false;
        std::string words;
    };

    // Starts looking host up for the TCP port given.
    HostLookup(const std::string& host, std::uint16_t port);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Becomes readable once the answer is there; for poll or a socket notifier.
    int readyDescriptor() const;
    bool ready() const;
    // The answer once ready; an empty one before.
    Answer answer() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace nubric

/*
 * Runs getaddrinfo, at once for a numeric address and otherwise on a detached thread. The result
 * is handed over through a Shared part that the lookup and the thread both hold. finish stores the
 * answer under the mutex and then bumps the eventfd, so a poll on readyDescriptor wakes. ready and
 * answer read under the same mutex. Because the thread holds its own shared_ptr, Shared and its
 * descriptor are freed only when the last holder lets go.
 */
#include "port/hostlookup.h"

#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <netdb.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace nubric {

struct HostLookup::Shared {
    // If eventfd fails, ready is negative and the destructor skips the close.
    Shared() : ready(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared()
    {
        if (ready >= 0)
            ::close(ready);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // The answer is there: kept, and the descriptor made readable.
    void finish(Answer found)
    {
        {
            const std::lock_guard lock(mutex);
            answer = std::move(found);
            done = true;
        }
        const std::uint64_t one = 1;
        // The answer is stored before the write, so a reader woken by the descriptor always finds
        // done set.
        [[maybe_unused]] const ssize_t written = ::write(ready, &one, sizeof one);
    }

    const int ready;
    mutable std::mutex mutex;
    bool done = false;
    Answer answer;
};

namespace {

HostLookup::Answer lookUp(const std::string& host, std::uint16_t port, bool numeric)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // The port is passed as decimal digits, hence AI_NUMERICSERV. numeric keeps the name service
    // out.
    hints.ai_flags = AI_NUMERICSERV | (numeric ? AI_NUMERICHOST : 0);
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    HostLookup::Answer answer;
    if (error != 0) {
        // Only these three codes count as the service failing. Others, such as EAI_NONAME, say the
        // name is unknown.
        answer.serviceFailed = error == EAI_AGAIN || error == EAI_SYSTEM || error == EAI_MEMORY;
        answer.words = ::gai_strerror(error);
        return answer;
    }
    for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
        // Skipping an oversized entry keeps the memcpy inside sockaddr_storage.
        if (each->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        SocketAddress address;
        std::memcpy(&address.address, each->ai_addr, each->ai_addrlen);
        address.length = each->ai_addrlen;
        answer.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return answer;
}

bool isAddress(const std::string& host)
{
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    // With AI_NUMERICHOST and no service, this only parses the text and never asks the name
    // service.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return false;
    ::freeaddrinfo(found);
    return true;
}

}  // namespace

HostLookup::HostLookup(const std::string& host, std::uint16_t port) : m_shared(std::make_shared<Shared>())
{
    if (isAddress(host)) {
        m_shared->finish(lookUp(host, port, true));
        return;
    }
    // The thread keeps the shared part alive as long as it needs it.
    std::thread([host, port, shared = m_shared] { shared->finish(lookUp(host, port, false)); }).detach();
}

HostLookup::~HostLookup() = default;

int HostLookup::readyDescriptor() const
{
    return m_shared->ready;
}

bool HostLookup::ready() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->done;
}

HostLookup::Answer HostLookup::answer() const
{
    const std::lock_guard lock(m_shared->mutex);
    // The answer is returned as a copy, so the caller reads it without the lock. Before done, the
    // Answer is empty.
    return m_shared->done ? m_shared->answer : Answer{};
}

}  // namespace nubric

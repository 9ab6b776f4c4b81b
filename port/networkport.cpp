#include "port/networkport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QThread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "port/networkerror.h"
#include "port/networkopening.h"
#include "port/precisesleep.h"

namespace nubric {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;
// Longer pauses are no board's; an hour caps nonsense.
constexpr double kMaxPause = 3'600'000;
// The end of a pause is slept precisely; before it, an interrupt is listened for.
constexpr auto kPreciseTail = std::chrono::milliseconds(10);

}  // namespace

NetworkPort::NetworkPort() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NetworkPort::~NetworkPort()
{
    close();
    if (m_wake >= 0)
        ::close(m_wake);
}

void NetworkPort::initTiming()
{
    tightenTimerSlack();
}

PortResult<void> NetworkPort::open(const SerialSettings& settings)
{
    close();
    m_lost.reset();
    if (m_interrupted.load())
        return PortError{PortErrorKind::System, "not opened: " + settings.device + " was given up"};
    const std::optional<NetworkName> name = networkName(settings.device);
    if (!name)
        return PortError{PortErrorKind::BadSetting, settings.device};
    if (!isValidLine(settings))
        return PortError{PortErrorKind::System, "not a serial line setting: " + settingsText(settings)};

    NetworkOpening opening(*name, settings, Clock::now() + kOpenDeadline);
    opening.finishWaiting(m_wake);
    if (opening.failure())
        return *opening.failure();
    NetworkOpening::Connection connection = opening.take();
    m_socket = connection.socket;
    m_telnet = std::move(connection.telnet);
    m_received = std::move(connection.received);
    m_readAt = 0;
    m_shown = networkNameText(*name);
    const int bits = 1 + settings.dataBits + (settings.parity == Parity::None ? 0 : 1) + settings.stopBits;
    m_characterTime = std::chrono::nanoseconds(1'000'000'000LL * bits / settings.baudRate);
    watchArrivals();
    return {};
}

void NetworkPort::close()
{
    // The server ends its side once the connection does: what it still has
    // for the board's line goes out first, unless the port was given up.
    if (isOpen() && !m_interrupted.load()) {
        delay(0);
        hangUp();
    }
    closeSocket();
}

void NetworkPort::setDtr(bool on)
{
    if (isOpen() && m_telnet)
        write(TelnetComPort::dtrRequest(on));
}

void NetworkPort::setRts(bool on)
{
    if (isOpen() && m_telnet)
        write(TelnetComPort::rtsRequest(on));
}

bool NetworkPort::sendText(std::string_view text)
{
    if (!isOpen() || m_interrupted.load())
        return false;
    if (text.empty())
        return true;
    const auto handed = Clock::now();
    const bool whole = write(m_telnet ? m_telnet->escaped(text) : std::string(text));
    // A server that went away shows at the next read: seen now, the send
    // stops at this code word rather than some later one.
    if (!whole || !isOpen() || !receive())
        return false;
    m_lineIdleAt = std::max(m_lineIdleAt, handed) + m_characterTime * static_cast<long>(text.size());
    return true;
}

void NetworkPort::sendByte(std::uint8_t byte)
{
    const char c = static_cast<char>(byte);
    sendText(std::string_view(&c, 1));
}

std::size_t NetworkPort::bytesWaiting()
{
    if (isOpen())
        receive();
    return m_received.size() - m_readAt;
}

std::uint8_t NetworkPort::readByte()
{
    if (bytesWaiting() == 0)
        return 0;
    const auto byte = static_cast<std::uint8_t>(m_received[m_readAt++]);
    if (m_readAt == m_received.size()) {
        m_received.clear();
        m_readAt = 0;
    }
    return byte;
}

void NetworkPort::delay(double milliseconds)
{
    // A pause on the board's line begins once what was sent is on it.
    const auto now = Clock::now();
    const auto pause = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(milliseconds > 0 ? std::min(milliseconds, kMaxPause) : 0.0));
    const auto until = std::max(m_lineIdleAt, now) + pause;
    // A long pause listens for an interrupt; its last moments are slept precisely.
    for (auto left = until - Clock::now(); left > 2 * kPreciseTail && !m_interrupted.load();
         left = until - Clock::now()) {
        pollfd wake{m_wake, POLLIN, 0};
        ::poll(&wake, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left - kPreciseTail).count()));
    }
    if (!m_interrupted.load())
        preciseSleep(std::chrono::duration<double, std::milli>(until - Clock::now()).count());
}

std::optional<PortError> NetworkPort::takeLost()
{
    std::optional<PortError> lost = std::move(m_lost);
    m_lost.reset();
    return lost;
}

void NetworkPort::interrupt()
{
    m_interrupted.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void NetworkPort::setArrivalListener(ArrivalListener listener)
{
    m_arrival = std::move(listener);
    watchArrivals();
}

bool NetworkPort::receive()
{
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        const ssize_t got = ::recv(m_socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got > 0) {
            const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
            if (m_telnet)
                m_telnet->take(bytes, m_received);
            else
                m_received.append(bytes);
            if (const std::size_t waiting = m_received.size() - m_readAt; waiting > kMaxWaiting) {
                m_received.erase(0, m_readAt + waiting - kMaxWaiting);
                m_readAt = 0;
            }
            if (m_telnet) {
                if (const std::string replies = m_telnet->takeReplies(); !replies.empty()) {
                    write(replies);
                    if (!isOpen())
                        return false;
                }
            }
            continue;
        }
        if (got == 0) {
            lose(PortErrorKind::Disconnected, "the server closed the connection");
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        const int error = errno;
        lose(PortErrorKind::Disconnected, std::generic_category().message(error));
        return false;
    }
}

bool NetworkPort::write(std::string_view bytes)
{
    // The deadline counts from the last byte the connection took, as a
    // local port's does from the last byte the device took.
    auto lastTaken = Clock::now();
    while (isOpen() && !m_interrupted.load() && (!bytes.empty() || (m_telnet && m_telnet->suspended()))) {
        const bool held = m_telnet && m_telnet->suspended();
        if (!held) {
            const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
                lastTaken = Clock::now();
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                const int error = errno;
                lose(PortErrorKind::Disconnected, std::generic_category().message(error));
                return false;
            }
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastTaken + kStallTimeout - Clock::now());
        if (left.count() <= 0) {
            lose(PortErrorKind::Stalled);
            return false;
        }
        // Held back by the server, only its word to go on lets the bytes out.
        std::array<pollfd, 2> watch{pollfd{m_socket, static_cast<short>(held ? POLLIN : POLLIN | POLLOUT), 0},
                                    pollfd{m_wake, POLLIN, 0}};
        if (::poll(watch.data(), watch.size(), static_cast<int>(left.count())) > 0
            && (watch[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !receive())
            return false;
    }
    return bytes.empty();
}

void NetworkPort::hangUp()
{
    // Closed with bytes from the server unread, the connection would be
    // reset, and the server would drop what it had not read of ours yet: the
    // end of a program. Said to end instead, the server reads up to the end
    // and then closes its side, what it says meanwhile going unheard.
    ::shutdown(m_socket, SHUT_WR);
    const auto deadline = Clock::now() + kHangUpDeadline;
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        std::array<pollfd, 2> watch{pollfd{m_socket, POLLIN, 0}, pollfd{m_wake, POLLIN, 0}};
        if (left.count() <= 0 || ::poll(watch.data(), watch.size(), static_cast<int>(left.count())) <= 0
            || watch[1].revents != 0)
            return;
        const ssize_t got = ::recv(m_socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return;
    }
}

void NetworkPort::lose(PortErrorKind kind, std::string_view words)
{
    m_lost = networkError(kind, m_shown, words);
    closeSocket();
}

void NetworkPort::closeSocket()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        if (!m_notifying)
            m_notifier.reset();
    }
    if (m_socket >= 0)
        ::close(std::exchange(m_socket, -1));
    m_telnet.reset();
    m_received.clear();
    m_readAt = 0;
    m_lineIdleAt = {};
}

void NetworkPort::watchArrivals()
{
    const bool wanted = isOpen() && m_arrival && QThread::currentThread()->eventDispatcher() != nullptr;
    if (!wanted) {
        if (m_notifier && !m_notifying)
            m_notifier.reset();
        else if (m_notifier)
            m_notifier->setEnabled(false);
        return;
    }
    if (m_notifier && m_notifier->socket() == m_socket) {
        m_notifier->setEnabled(true);
        return;
    }
    if (m_notifying && m_notifier) {
        m_notifier->setEnabled(false);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { notified(); });
}

void NetworkPort::notified()
{
    // The notifier is the sender: whatever happens to the connection while
    // it is told, it goes only once the telling is over.
    m_notifying = true;
    const std::size_t before = m_received.size() - m_readAt;
    const bool open = receive();
    const bool news = !open || m_received.size() - m_readAt > before;
    if (news && m_arrival)
        m_arrival();
    m_notifying = false;
    if (m_notifier && (!isOpen() || m_notifier->socket() != m_socket)) {
        m_notifier.release()->deleteLater();
        watchArrivals();
    }
}

}  // namespace nubric

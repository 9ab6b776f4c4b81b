/*
 * Opens a network port as a state machine whose socket calls never block. LookingUp waits on
 * HostLookup's descriptor. Connecting tries the addresses found one after another with nonblocking
 * connects. SettingLine flushes output and reads replies, and for RFC 2217 also runs
 * TelnetComPort's option and line exchange. The machine ends in Open or Failed. wait() tells the
 * caller what to wait for and until when, step() moves on as far as it can, and finishWaiting()
 * loops the two over poll. Every failure goes through fail(), which closes the socket and records
 * the error under the shown name. take() hands the socket over once the port is Open.
 */
#include "port/networkopening.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/printabletext.h"
#include "port/networkerror.h"
#include "port/serialport.h"

namespace nubric {

namespace {

constexpr std::size_t kReadChunk = 4096;
// What a server says when it turns a client away is a line or two.
constexpr std::size_t kMaxServerWords = 80;

std::string systemWords(int error)
{
    return std::generic_category().message(error);
}

}  // namespace

NetworkOpening::NetworkOpening(const NetworkName& name, const SerialSettings& line, Clock::time_point deadline)
    : m_name(name), m_shown(networkNameText(name)), m_line(line), m_deadline(deadline),
      m_lookup(std::make_unique<HostLookup>(name.host, name.port))
{
    // A first step is taken at once, so a lookup that is already answered moves straight on to
    // connecting.
    step();
}

NetworkOpening::~NetworkOpening()
{
    closeSocket();
}

NetworkOpening::Wait NetworkOpening::wait() const
{
    switch (m_stage) {
    case Stage::LookingUp:
        return {m_lookup->readyDescriptor(), POLLIN, m_deadline};
    case Stage::Connecting:
        // Writability marks the end of a nonblocking connect, whether it succeeded or failed. The
        // wait ends at the earlier of this address's share of time and the overall deadline.
        return {m_socket, POLLOUT, std::min(m_attemptEnds, m_deadline)};
    case Stage::SettingLine:
        // POLLOUT is asked for only while output is queued, because an idle socket is always
        // writable and poll would return at once.
        return {m_socket, static_cast<short>(POLLIN | (m_output.empty() ? 0 : POLLOUT)), m_deadline};
    case Stage::Open:
    case Stage::Failed:
        break;
    }
    // For a finished opening, -1 and now make a caller's poll return at once. finishWaiting stops
    // before it gets here.
    return {-1, 0, Clock::now()};
}

void NetworkOpening::step()
{
    switch (m_stage) {
    case Stage::LookingUp:
        // The timeout words begin with kNameServiceWords, which the diagnosis uses to tell a
        // failing name service from an unknown name.
        if (m_lookup->ready())
            lookedUp();
        else if (Clock::now() >= m_deadline)
            fail(PortErrorKind::HostNotFound,
                 "the name service gave no answer within " + std::to_string(SerialPort::kStallTimeout.count())
                     + " seconds");
        return;
    case Stage::Connecting:
        connecting();
        return;
    case Stage::SettingLine:
        settingLine();
        return;
    case Stage::Open:
    case Stage::Failed:
        return;
    }
}

void NetworkOpening::finishWaiting(int cancel)
{
    while (!finished()) {
        const Wait next = wait();
        // The second entry watches the cancel descriptor. poll ignores an entry whose descriptor
        // is -1, so the cancel is optional.
        std::array<pollfd, 2> watch{pollfd{next.descriptor, next.events, 0}, pollfd{cancel, POLLIN, 0}};
        // The time left is rounded up to whole milliseconds, so poll does not wake just before the
        // deadline with nothing due. A past deadline waits 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next.until - Clock::now());
        const int waited = ::poll(watch.data(), watch.size(), static_cast<int>(std::max<long long>(0, left.count())));
        // When the cancel and the port are ready together, the cancel wins. A poll that fails or
        // times out just leads to another step, which judges the clock.
        if (waited > 0 && watch[1].revents != 0) {
            fail(PortErrorKind::System, "the opening was stopped");
            return;
        }
        step();
    }
}

NetworkOpening::Connection NetworkOpening::take()
{
    Connection connection;
    if (m_stage != Stage::Open)
        return connection;
    // std::exchange leaves m_socket at -1, so the destructor does not close the socket the caller
    // now owns. An opening that is not Open gives a Connection with socket -1.
    connection.socket = std::exchange(m_socket, -1);
    connection.telnet = std::move(m_telnet);
    connection.received = std::move(m_received);
    return connection;
}

void NetworkOpening::lookedUp()
{
    HostLookup::Answer answer = m_lookup->answer();
    m_lookup.reset();
    if (answer.addresses.empty()) {
        // The "the name service failed: " prefix starts with kNameServiceWords, which keeps this
        // case apart from an answer that the name is unknown.
        fail(PortErrorKind::HostNotFound, answer.serviceFailed ? "the name service failed: " + answer.words : answer.words);
        return;
    }
    m_addresses = std::move(answer.addresses);
    m_stage = Stage::Connecting;
    connectNext();
}

void NetworkOpening::connectNext()
{
    // Closes the last address's socket before the next address is tried.
    closeSocket();
    while (m_next < m_addresses.size()) {
        // Each address left gets its share of the time left, so that one
        // that never answers leaves time for the others.
        const auto left = m_deadline - Clock::now();
        // The share is worked out again from the time left before each address. With 6 s left and
        // 3 addresses to go, each gets 2 s, and an address that fails at once passes its time on
        // to the ones after it.
        const auto share = left / static_cast<long>(m_addresses.size() - m_next);
        m_attemptEnds = Clock::now() + share;
        const SocketAddress& address = m_addresses[m_next++];
        m_socket = ::socket(address.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        if (m_socket < 0) {
            m_systemWords = systemWords(errno);
            continue;
        }
        // Each code word goes out as it is written: the board's pauses are
        // between them, and a packet held back for more would close them up.
        const int on = 1;
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A server that went away without a word (switched off, its cable
        // pulled) is a lost connection within seconds, not the system's
        // quarter of an hour: what it does not take for the stall deadline
        // ends the connection, and so do a few unanswered probes of a quiet one.
        const int deadline = static_cast<int>(std::chrono::milliseconds(SerialPort::kStallTimeout).count());
        // TCP_KEEPIDLE takes seconds and TCP_USER_TIMEOUT milliseconds. A 5-second stall timeout
        // gives 5000 ms of unacknowledged data, then probes every 1 s, 3 at most, after 5 s of
        // quiet.
        const int probeAfter = static_cast<int>(SerialPort::kStallTimeout.count());
        const int probeEvery = 1;
        const int probes = 3;
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &deadline, sizeof deadline);
        ::setsockopt(m_socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_KEEPIDLE, &probeAfter, sizeof probeAfter);
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_KEEPINTVL, &probeEvery, sizeof probeEvery);
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
        // A nonblocking connect may still finish at once, and then the line setting starts without
        // a wait.
        if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
            connected();
            return;
        }
        // The socket stays open and the Connecting stage waits for it to become writable.
        if (errno == EINPROGRESS)
            return;
        const int error = errno;
        m_refused = m_refused || error == ECONNREFUSED;
        m_systemWords = systemWords(error);
        closeSocket();
    }
    // Refused anywhere means a host was there with nothing listening. Otherwise a timeout gives
    // NoAnswer without words, which networkErrorText turns into the time. Otherwise the last
    // system error is the words.
    if (m_refused)
        fail(PortErrorKind::NothingListens);
    else if (m_timedOut)
        fail(PortErrorKind::NoAnswer);
    else
        fail(PortErrorKind::NoAnswer, m_systemWords);
}

void NetworkOpening::connecting()
{
    pollfd watch{m_socket, POLLOUT, 0};
    // Not yet writable: only running out of time moves on, and that counts as a timeout.
    if (::poll(&watch, 1, 0) <= 0) {
        if (Clock::now() >= std::min(m_attemptEnds, m_deadline)) {
            m_timedOut = true;
            connectNext();
        }
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the result of the connect. If getsockopt itself fails, its errno takes that
    // place.
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        m_refused = m_refused || error == ECONNREFUSED;
        m_timedOut = m_timedOut || error == ETIMEDOUT;
        m_systemWords = systemWords(error);
        connectNext();
        return;
    }
    connected();
}

void NetworkOpening::connected()
{
    m_stage = Stage::SettingLine;
    // An RFC 2217 connection begins by queueing the Telnet greeting. A plain connection has
    // nothing to send.
    if (m_name.protocol == NetworkProtocol::Rfc2217) {
        m_telnet.emplace();
        m_output = m_telnet->greeting();
    }
    settingLine();
}

void NetworkOpening::settingLine()
{
    // A false result means fail() has already run and the stage is Failed. receive() also flushes
    // any replies the Telnet state queued while reading.
    if (!flushOutput() || !receive())
        return;
    if (!m_telnet) {
        // A plain connection has nothing to answer: a server that turns the
        // client away has closed it by now, or says so at the first send.
        m_stage = Stage::Open;
        return;
    }
    switch (m_telnet->comPort()) {
    case TelnetComPort::Grant::Refused:
        fail(PortErrorKind::NotSerialDevice, "the server refused the COM port option");
        return;
    case TelnetComPort::Grant::Granted:
        // std::exchange makes the line request go out only once, although settingLine runs at
        // every readiness.
        if (!std::exchange(m_lineAsked, true)) {
            m_output += TelnetComPort::lineRequest(m_line);
            if (!flushOutput())
                return;
        }
        break;
    case TelnetComPort::Grant::Asked:
        break;
    }
    if (const std::optional<TelnetComPort::LineCodes> set = m_telnet->acknowledgedLine()) {
        const TelnetComPort::LineCodes asked = TelnetComPort::lineCodes(m_line);
        // A line the server set differently from the one asked for ends the opening, rather than
        // leaving the board at the wrong settings.
        if (*set != asked) {
            fail(PortErrorKind::System, "the server set the line to " + TelnetComPort::lineCodesText(*set) + ", not "
                     + TelnetComPort::lineCodesText(asked) + " as asked");
            return;
        }
        m_stage = Stage::Open;
        return;
    }
    if (Clock::now() < m_deadline)
        return;
    // At the deadline the grant is either Asked or Granted, because Refused has already returned.
    // An option never answered means no RFC 2217 server, while a granted option with no line
    // answer is NoAnswer.
    if (m_telnet->comPort() == TelnetComPort::Grant::Asked)
        fail(PortErrorKind::NotSerialDevice, "the server did not answer the COM port option");
    else
        fail(PortErrorKind::NoAnswer, "the server did not answer the line settings");
}

bool NetworkOpening::receive()
{
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        // Reads until the socket would block. The Telnet state moves the board's bytes into
        // m_received and queues its own replies to the server's options.
        const ssize_t got = ::recv(m_socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got > 0) {
            const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
            if (m_telnet) {
                m_telnet->take(bytes, m_received);
                m_output += m_telnet->takeReplies();
            } else {
                m_received.append(bytes);
            }
            continue;
        }
        // A close or a reset while the port is still opening counts as the server turning the
        // client away, with whatever it wrote as the words.
        if (got == 0) {
            fail(PortErrorKind::Refused, serverWords());
            return false;
        }
        if (errno == EINTR)
            continue;
        // With nothing more to read, the replies queued while reading are sent.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return flushOutput();
        const int error = errno;
        fail(PortErrorKind::Refused, error == ECONNRESET ? serverWords() : systemWords(error));
        return false;
    }
}

bool NetworkOpening::flushOutput()
{
    while (!m_output.empty()) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of SIGPIPE. A partial send erases
        // what went and loops for the rest.
        const ssize_t sent = ::send(m_socket, m_output.data(), m_output.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_output.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // A send of 0 bytes or any other error ends the opening as Refused.
        fail(PortErrorKind::Refused, serverWords());
        return false;
    }
    return true;
}

void NetworkOpening::fail(PortErrorKind kind, std::string_view words)
{
    closeSocket();
    m_lookup.reset();
    m_output.clear();
    m_stage = Stage::Failed;
    // m_shown is the name in its written form, which networkErrorParts later splits back out of
    // the detail.
    m_failure = networkError(kind, m_shown, words);
}

void NetworkOpening::closeSocket()
{
    if (m_socket >= 0)
        ::close(std::exchange(m_socket, -1));
}

std::string NetworkOpening::serverWords() const
{
    // Line ends become spaces, other bytes outside printable ASCII are dropped, and the ends are
    // trimmed: "\r\nPort in use\r\n" becomes "Port in use".
    std::string words;
    for (const char c : m_received) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r' || byte == '\n')
            words += ' ';
        else if (byte >= 0x20 && byte < 0x7F)
            words += c;
    }
    const auto first = words.find_first_not_of(' ');
    const auto last = words.find_last_not_of(' ');
    words = first == std::string::npos ? std::string() : words.substr(first, last - first + 1);
    // Only text with at least one letter counts as words, so leftover digits or punctuation give
    // nothing. printableText caps the words at kMaxServerWords.
    const bool wordsInIt = std::any_of(words.begin(), words.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    return wordsInIt ? printableText(words, kMaxServerWords) : std::string();
}

}  // namespace nubric

#include "port/networkprobe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "port/networkname.h"
#include "port/networkopening.h"
#include "port/networkport.h"

namespace nubric {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

NetworkProbe::NetworkProbe(const SerialSettings& line, QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_socket >= 0)
            hungUp();
        else
            drive();
    });
    const std::optional<NetworkName> name = networkName(line.device);
    if (!name) {
        m_failure = PortError{PortErrorKind::BadSetting, line.device};
        // Said from the event loop, as every other answer, never from the maker's call.
        QTimer::singleShot(0, this, &NetworkProbe::finish);
        return;
    }
    m_opening = std::make_unique<NetworkOpening>(*name, line, Clock::now() + NetworkPort::kOpenDeadline);
    QTimer::singleShot(0, this, &NetworkProbe::drive);
}

NetworkProbe::~NetworkProbe()
{
    m_readable.reset();
    m_writable.reset();
    if (m_socket >= 0)
        ::close(m_socket);
}

void NetworkProbe::drive()
{
    unwatch();
    if (m_finished || !m_opening)
        return;
    m_opening->step();
    if (!m_opening->finished()) {
        watch(m_opening->wait());
        return;
    }
    if (m_opening->failure()) {
        m_failure = m_opening->failure();
        finish();
        return;
    }
    hangUp(m_opening->take().socket);
}

void NetworkProbe::hangUp(int socket)
{
    // Told the connection ends, the server closes its side once it has let
    // the board go; what it says meanwhile goes unheard.
    m_socket = socket;
    ::shutdown(m_socket, SHUT_WR);
    m_readable = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, [this] {
        std::array<char, 4096> chunk{};
        for (;;) {
            const ssize_t got = ::recv(m_socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
            if (got > 0 || (got < 0 && errno == EINTR))
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // Closed by the server, or gone: either way the board is free.
            hungUp();
            return;
        }
    });
    m_timer->start(NetworkPort::kHangUpDeadline);
}

void NetworkProbe::hungUp()
{
    unwatch();
    if (m_socket >= 0)
        ::close(std::exchange(m_socket, -1));
    finish();
}

void NetworkProbe::finish()
{
    unwatch();
    if (std::exchange(m_finished, true))
        return;
    // Told from the event loop, never from inside a notifier: the listener
    // may delete the probe at once.
    QTimer::singleShot(0, this, &NetworkProbe::answered);
}

void NetworkProbe::watch(const NetworkOpening::Wait& next)
{
    const auto ready = [this] {
        // Off at once: they are level-triggered, and the step may not take everything.
        for (QSocketNotifier* notifier : {m_readable.get(), m_writable.get()})
            if (notifier != nullptr)
                notifier->setEnabled(false);
        drive();
    };
    if (next.descriptor >= 0 && (next.events & POLLIN) != 0) {
        m_readable = std::make_unique<QSocketNotifier>(next.descriptor, QSocketNotifier::Read);
        connect(m_readable.get(), &QSocketNotifier::activated, this, ready);
    }
    if (next.descriptor >= 0 && (next.events & POLLOUT) != 0) {
        m_writable = std::make_unique<QSocketNotifier>(next.descriptor, QSocketNotifier::Write);
        connect(m_writable.get(), &QSocketNotifier::activated, this, ready);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next.until - Clock::now());
    m_timer->start(std::max(std::chrono::milliseconds(0), left));
}

void NetworkProbe::unwatch()
{
    m_timer->stop();
    // Deleted later: one of them may be telling now.
    for (auto* notifier : {&m_readable, &m_writable})
        if (*notifier) {
            (*notifier)->setEnabled(false);
            notifier->release()->deleteLater();
        }
}

}  // namespace nubric

#include "link/boardreturn.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include "port/networkname.h"

namespace nubric {

BoardReturn::BoardReturn(const PortPresence& presence, QObject* parent) : QObject(parent), m_presence(presence)
{
    m_timer.setInterval(kLookInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (const std::optional<std::string> path = look())
            emit back(QString::fromLocal8Bit(path->data(), static_cast<qsizetype>(path->size())));
    });
}

void BoardReturn::chose(const std::string& path)
{
    stop();
    // A port on another computer is nothing this computer's devices tell of.
    m_chosen = (hasNetworkScheme(path) ? std::nullopt : m_presence.identify(path))
                   .value_or(PortIdentity{path, path, {}, {}, {}, {}});
    m_chosen.path = path;
    m_openDevice = m_chosen.device;
}

void BoardReturn::lost()
{
    m_waiting = true;
    m_seenGone = false;
    m_linkRemoved = false;
    m_listedStamp.reset();
    m_listedPath.reset();
    // Without an event dispatcher no timer runs: the caller looks by itself.
    if (thread()->eventDispatcher() != nullptr)
        m_timer.start();
}

void BoardReturn::reopened(const std::string& path)
{
    stop();
    const std::optional<PortIdentity> open = hasNetworkScheme(path) ? std::nullopt : m_presence.identify(path);
    m_openDevice = open ? open->device : path;
}

void BoardReturn::stop()
{
    m_timer.stop();
    m_waiting = false;
}

bool BoardReturn::cameAnew(const PortIdentity& there) const
{
    if (there.device != m_openDevice)
        return true;
    if (!m_seenGone)
        return false;
    // A pseudo-terminal's number goes to whichever program asks next: the
    // same number again is someone else's, unless the link the user named
    // was made anew, as the board's stand-in makes it when it starts.
    const bool namedLink = m_chosen.path != m_chosen.device;
    return !isPseudoTerminal(there.device) || (namedLink && m_linkRemoved);
}

std::optional<std::string> BoardReturn::look()
{
    if (!m_waiting || m_chosen.path.empty())
        return std::nullopt;
    // Only trying tells whether a server takes the connection again: the
    // opening that follows is the look.
    if (hasNetworkScheme(m_chosen.path))
        return m_chosen.path;
    const std::optional<PortIdentity> there =
        m_presence.exists(m_chosen.path) ? m_presence.identify(m_chosen.path) : std::nullopt;
    if (!there) {
        m_seenGone = true;
        if (!m_presence.named(m_chosen.path))
            m_linkRemoved = true;
    }
    else if (m_chosen.isUsb() ? !otherAdapter(m_chosen, *there) : cameAnew(*there))
        return m_chosen.path;
    if (!m_chosen.isUsb())
        return std::nullopt;
    // Listing the devices costs a folder's entries: only after one came or went.
    if (const std::uint64_t stamp = m_presence.devicesStamp(); stamp != m_listedStamp) {
        m_listedStamp = stamp;
        m_listedPath.reset();
        for (const PortIdentity& port : m_presence.usbPorts())
            if (sameAdapter(m_chosen, port)) {
                m_listedPath = port.path;
                break;
            }
    }
    if (m_listedPath && m_presence.exists(*m_listedPath))
        return m_listedPath;
    return std::nullopt;
}

}  // namespace nubric

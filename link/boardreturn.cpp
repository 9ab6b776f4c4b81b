#include "link/boardreturn.h"

#include <QAbstractEventDispatcher>
#include <QThread>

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
    m_chosen = m_presence.identify(path).value_or(PortIdentity{path, path, {}, {}, {}, {}});
    m_chosen.path = path;
}

void BoardReturn::lost()
{
    m_waiting = true;
    m_listedStamp.reset();
    m_listedPath.reset();
    // Without an event dispatcher no timer runs: the caller looks by itself.
    if (thread()->eventDispatcher() != nullptr)
        m_timer.start();
}

void BoardReturn::reopened()
{
    stop();
}

void BoardReturn::stop()
{
    m_timer.stop();
    m_waiting = false;
}

std::optional<std::string> BoardReturn::look()
{
    if (!m_waiting || m_chosen.path.empty())
        return std::nullopt;
    if (m_presence.exists(m_chosen.path)) {
        const std::optional<PortIdentity> there = m_presence.identify(m_chosen.path);
        if (there && !otherAdapter(m_chosen, *there))
            return m_chosen.path;
    }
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

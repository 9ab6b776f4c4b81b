/*
 * Passes each call to one of two ports: a NetworkPort for a device with a network scheme, and a
 * QtSerialPort otherwise, whichever open chose last. Each kind is made once and then kept. m_timed
 * and m_arrival remember timing and the listener, so a kind made later still gets them. Before any
 * open, calls do nothing and reads give 0.
 */
#include "port/namedport.h"

#include "port/networkname.h"
#include "port/networkport.h"
#include "port/precisesleep.h"
#include "port/qtserialport.h"

namespace nubric {

NamedPort::NamedPort() = default;

NamedPort::~NamedPort() = default;

void NamedPort::initTiming()
{
    m_timed = true;
    // With no port yet, only the flag and tightenTimerSlack act now. A kind made later gets
    // initTiming in open.
    if (m_current != nullptr)
        m_current->initTiming();
    else
        tightenTimerSlack();
}

PortResult<void> NamedPort::open(const SerialSettings& settings)
{
    const bool network = hasNetworkScheme(settings.device);
    // This is a reference to the owning pointer, so a new kind is stored in m_network or m_serial
    // and kept for later opens.
    std::unique_ptr<SerialPort>& kind = network ? m_network : m_serial;
    if (!kind) {
        if (network)
            kind = std::make_unique<NetworkPort>();
        else
            kind = std::make_unique<QtSerialPort>();
        if (m_timed)
            kind->initTiming();
        kind->setArrivalListener(m_arrival);
    }
    // Only a switch between kinds closes the old one here. Reopening the same kind leaves any
    // closing to its own open.
    if (m_current != nullptr && m_current != kind.get()) {
        m_current->close();
        // A loss of the port let go belongs to it alone.
        m_current->takeLost();
    }
    m_current = kind.get();
    return m_current->open(settings);
}

void NamedPort::close()
{
    if (m_current != nullptr)
        m_current->close();
}

void NamedPort::setDtr(bool on)
{
    if (m_current != nullptr)
        m_current->setDtr(on);
}

void NamedPort::setRts(bool on)
{
    if (m_current != nullptr)
        m_current->setRts(on);
}

void NamedPort::sendText(std::string_view text)
{
    if (m_current != nullptr)
        m_current->sendText(text);
}

void NamedPort::sendByte(std::uint8_t byte)
{
    if (m_current != nullptr)
        m_current->sendByte(byte);
}

std::size_t NamedPort::bytesWaiting()
{
    return m_current != nullptr ? m_current->bytesWaiting() : 0;
}

std::uint8_t NamedPort::readByte()
{
    return m_current != nullptr ? m_current->readByte() : 0;
}

void NamedPort::delay(double milliseconds)
{
    // A network port's pause waits for its line too.
    if (m_current != nullptr)
        m_current->delay(milliseconds);
    else
        preciseSleep(milliseconds);
}

std::optional<PortError> NamedPort::takeLost()
{
    return m_current != nullptr ? m_current->takeLost() : std::nullopt;
}

void NamedPort::setArrivalListener(ArrivalListener listener)
{
    m_arrival = std::move(listener);
    // Both kinds get the listener, so an idle one has it when open switches to it.
    for (SerialPort* kind : {m_serial.get(), m_network.get()})
        if (kind != nullptr)
            kind->setArrivalListener(m_arrival);
}

}  // namespace nubric

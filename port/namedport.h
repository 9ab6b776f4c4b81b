#pragma once

#include <memory>

#include "port/serialport.h"

namespace nubric {

// The board's port, whichever kind its name names: a serial device
// (QtSerialPort) or a port server on the network (NetworkPort). The kind is
// made at the first open of such a name, so a tool that never opens a
// network port never makes one.
class NamedPort final : public SerialPort {
public:
    NamedPort();
    ~NamedPort() override;
    NamedPort(const NamedPort&) = delete;
    NamedPort& operator=(const NamedPort&) = delete;

    void initTiming() override;
    // Opens the device as its kind does; a port of the other kind still open
    // is closed first.
    PortResult<void> open(const SerialSettings& settings) override;
    void close() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    void sendText(std::string_view text) override;
    void sendByte(std::uint8_t byte) override;
    std::size_t bytesWaiting() override;
    std::uint8_t readByte() override;
    void delay(double milliseconds) override;
    std::optional<PortError> takeLost() override;
    void setArrivalListener(ArrivalListener listener) override;

private:
    std::unique_ptr<SerialPort> m_serial;
    std::unique_ptr<SerialPort> m_network;
    // The one that was opened last; the serial one before any.
    SerialPort* m_current = nullptr;
    ArrivalListener m_arrival;
    bool m_timed = false;
};

}  // namespace nubric

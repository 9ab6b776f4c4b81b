#pragma once

#include <memory>

#include "port/serialport.h"

namespace nubric {

// Another serial port, lent: every call goes to it, and it stays its owner's.
// For a port bound to no thread (a test double) that a send on a thread of
// its own is to use; the owner leaves it alone meanwhile.
class LentSerialPort final : public SerialPort {
public:
    explicit LentSerialPort(SerialPort& port) : m_port(port) {}

    void initTiming() override { m_port.initTiming(); }
    PortResult<void> open(const SerialSettings& settings) override { return m_port.open(settings); }
    void close() override { m_port.close(); }
    void setDtr(bool on) override { m_port.setDtr(on); }
    void setRts(bool on) override { m_port.setRts(on); }
    void sendText(std::string_view text) override { m_port.sendText(text); }
    void sendByte(std::uint8_t byte) override { m_port.sendByte(byte); }
    std::size_t bytesWaiting() override { return m_port.bytesWaiting(); }
    std::uint8_t readByte() override { return m_port.readByte(); }
    void delay(double milliseconds) override { m_port.delay(milliseconds); }
    std::optional<PortError> takeLost() override { return m_port.takeLost(); }
    // The owner's listener stays: the borrower hears nothing of arrivals.
    void setArrivalListener(ArrivalListener) override {}

private:
    SerialPort& m_port;
};

}  // namespace nubric

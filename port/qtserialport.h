#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>

#include "port/serialport.h"

class QSerialPort;

namespace nubric {

// The serial port over Qt Serial Port. Works with a running Qt event loop
// (a board channel's thread) and without one (a send's thread, the core
// tests): it polls the device itself. A device that goes away or stalls while
// open is closed at once and reported once by takeLost(). A send writes
// straight to the device and waits for it with a wake-up that interrupt()
// rings, so that a stop ends it at once; nothing is read during a send.
class QtSerialPort final : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    void initTiming() override;
    PortResult<void> open(const SerialSettings& settings) override;
    void close() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool sendText(std::string_view text) override;
    void sendByte(std::uint8_t byte) override;
    std::size_t bytesWaiting() override;
    std::uint8_t readByte() override;
    void delay(double milliseconds) override;
    std::optional<PortError> takeLost() override;
    void setArrivalListener(ArrivalListener listener) override;
    void interrupt() override;

    bool isOpen() const;

private:
    void closePort();
    void loseDevice();
    bool deviceGone() const;
    enum class Handed { All, Stalled, Interrupted };

    // Writes text to the device and waits until the line has sent it.
    bool handOver(std::string_view text);
    // Waits until the driver has passed every byte on.
    Handed drainDriver();
    void stall();
    // What the device has not taken goes, so that closing waits for nothing.
    void dropUnsent();

    std::unique_ptr<QSerialPort> m_port;
    std::string m_device;
    std::optional<PortError> m_lost;
    ArrivalListener m_arrival;
    int m_baudRate = 9600;
    bool m_closing = false;
    // Reading for a caller: the arrival it causes is no news to it.
    bool m_reading = false;
    std::atomic<bool> m_interrupted{false};
    // Readable once interrupted: wakes every wait of a send or a pause.
    int m_wake = -1;
};

}  // namespace nubric

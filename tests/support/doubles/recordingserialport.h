#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/serialport.h"

namespace nubric {

// A serial port without a device, for tests and fuzzing on one thread (see
// FakeBoard for ports on threads of their own). It records every call in order ("open /dev/ttyS2 9600 N 8 2", "setDtr 1", "sendText  5",
// "sendByte 13", "bytesWaiting", "readByte", "delay 300", "close", ...) and
// every byte sent, hands out bytes queued "from the board" while open, and can
// be told to fail opening or to lose its device. Like the real port it refuses
// line settings no serial line has. delay records the pause and does not sleep.
class RecordingSerialPort final : public SerialPort {
public:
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
    // Recorded; sends after it do nothing.
    void interrupt() override;

    // Every open from now on fails with this error; no error lets them succeed again.
    void failOpens(std::optional<PortError> error);
    // Bytes the board sends; read only while the port is open, which tells
    // the arrival listener at once.
    void queueFromBoard(std::string_view bytes);
    // The open port goes away: it closes, and takeLost() reports it once.
    void loseDevice();
    // The open port's device takes nothing more: the next send closes it,
    // and takeLost() reports it once.
    void stallSends();

    bool isOpen() const { return m_open; }
    const std::vector<std::string>& calls() const { return m_calls; }
    // The calls without the polling ones (bytesWaiting, readByte), for checking sequences.
    std::vector<std::string> actions() const;
    // Every byte sent, in order.
    const std::string& sent() const { return m_sent; }
    // Sum of the pauses asked for, in milliseconds.
    double delayed() const { return m_delayed; }
    void clearRecord();

private:
    void record(std::string call) { m_calls.push_back(std::move(call)); }
    void stallNow();

    std::vector<std::string> m_calls;
    std::string m_sent;
    std::deque<std::uint8_t> m_fromBoard;
    std::optional<PortError> m_failure;
    std::optional<PortError> m_lost;
    ArrivalListener m_arrival;
    std::string m_device;
    double m_delayed = 0;
    bool m_open = false;
    bool m_stalling = false;
    bool m_interrupted = false;
};

}  // namespace nubric

#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "link/serialport.h"

namespace nubric {

// A serial port without a device, for tests and fuzzing. It records every call
// in order ("OPENCOM COM3: 9600, N, 8, 2", "DTR 1", "SENDSTRING  5",
// "SENDBYTE 13", "INBUFFER", "READBYTE", "DELAY 300", ...) and every byte sent,
// hands out bytes queued "from the board" while open, and can be told to fail
// opening or to lose its device. Like the real port it refuses a settings
// text it cannot read. DELAY records the pause and does not sleep.
class RecordingSerialPort final : public SerialPort {
public:
    void TIMEINIT() override;
    int OPENCOM(std::string_view settings) override;
    void CLOSECOM() override;
    void DTR(int on) override;
    void RTS(int on) override;
    void SENDSTRING(std::string_view text) override;
    void SENDBYTE(int byte) override;
    int INBUFFER() override;
    int READBYTE() override;
    void DELAY(double milliseconds) override;
    std::string failureReason() const override { return m_reason; }
    bool takeLost() override;

    // Every OPENCOM from now on fails with this reason; an empty reason lets them succeed again.
    void failOpens(std::string reason);
    // Bytes the board sends; read only while the port is open.
    void queueFromBoard(std::string_view bytes);
    // The open port goes away: it closes, and takeLost() reports it once.
    void loseDevice();

    bool isOpen() const { return m_open; }
    const std::vector<std::string>& calls() const { return m_calls; }
    // The calls without the polling ones (INBUFFER, READBYTE), for checking sequences.
    std::vector<std::string> actions() const;
    // Every byte sent, in order.
    const std::string& sent() const { return m_sent; }
    // Sum of the pauses asked for, in milliseconds.
    double delayed() const { return m_delayed; }
    void clearRecord();

private:
    void record(std::string call) { m_calls.push_back(std::move(call)); }

    std::vector<std::string> m_calls;
    std::string m_sent;
    std::deque<unsigned char> m_fromBoard;
    std::string m_failure;
    std::string m_reason;
    double m_delayed = 0;
    bool m_open = false;
    bool m_lost = false;
};

}  // namespace nubric

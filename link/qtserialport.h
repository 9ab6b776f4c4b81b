#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "link/serialport.h"

class QSerialPort;

namespace nubric {

// The serial library over Qt Serial Port. Works with a running Qt event loop
// (the window) and without one (the download, the core tests): it polls the
// device itself. A device that goes away while open is closed at once and
// reported once by takeLost().
class QtSerialPort final : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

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

    bool isOpen() const;

private:
    void closePort();
    void loseDevice();
    bool deviceGone() const;
    void handOver();

    std::unique_ptr<QSerialPort> m_port;
    std::string m_reason;
    bool m_lost = false;
    bool m_closing = false;
};

}  // namespace nubric

#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "port/networkname.h"
#include "port/serialport.h"
#include "port/telnetcomport.h"

class QSocketNotifier;

namespace nubric {

// A board on another computer's serial port, through a port server such as
// ser2net: "rfc2217://HOST:PORT" sets the line and the modem lines as a local
// port does, "socket://HOST:PORT" carries the bytes alone. The opening (the
// host looked up, the connection, the line set and answered) ends within
// kOpenDeadline. Nothing listens here: the tool only connects.
//
// The server takes the bytes at once and queues them for the board's line:
// a pause (delay) begins once the bytes sent would be on that line at its
// speed, as a local port's send returns once its device has sent them, and a
// close waits for them too. Without this the pauses between code words would
// close up in the server's queue to the board.
//
// Works with a running Qt event loop (then told of arrivals by the socket's
// notifier) and without one (then it reads when asked). A connection the
// server closes or resets, or one that takes nothing for kStallTimeout, is
// closed at once and reported once by takeLost().
class NetworkPort final : public SerialPort {
public:
    static constexpr std::chrono::seconds kOpenDeadline = kStallTimeout;
    // How long a server may take to close its side once the tool has ended its own.
    static constexpr std::chrono::seconds kHangUpDeadline{2};
    // Received bytes kept for the reader; the oldest go past this, as a
    // serial driver's do when nobody reads.
    static constexpr std::size_t kMaxWaiting = 1 << 20;

    NetworkPort();
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    void initTiming() override;
    // Waits for the opening on this thread, up to kOpenDeadline.
    PortResult<void> open(const SerialSettings& settings) override;
    // Waits until what was sent would be on the board's line, then until the
    // server has read it all and closed its side (a round trip, at most a
    // few seconds); given up, at once.
    void close() override;
    // Over RFC 2217 asks the server to switch the line; no answer is awaited,
    // since servers on a pseudo-terminal (which has none) give none.
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool sendText(std::string_view text) override;
    void sendByte(std::uint8_t byte) override;
    std::size_t bytesWaiting() override;
    std::uint8_t readByte() override;
    // Waits until the bytes sent would be on the board's line, then that long.
    void delay(double milliseconds) override;
    std::optional<PortError> takeLost() override;
    void setArrivalListener(ArrivalListener listener) override;
    // From any thread: an opening, send or pause under way ends at once, and
    // so does every later one; the port opens no more.
    void interrupt() override;

    bool isOpen() const { return m_socket >= 0; }

private:
    // Reads what the server has sent, without waiting; false once the
    // connection is lost.
    bool receive();
    // Hands the bytes to the connection, waiting while it takes them;
    // whether every one was taken.
    bool write(std::string_view bytes);
    // Ends the connection so that the server reads everything sent first.
    void hangUp();
    void lose(PortErrorKind kind, std::string_view words = {});
    void closeSocket();
    void watchArrivals();
    void notified();

    int m_socket = -1;
    std::string m_shown;
    // How long one character takes on the board's line, and when the bytes
    // sent so far would all be on it.
    std::chrono::nanoseconds m_characterTime{};
    std::chrono::steady_clock::time_point m_lineIdleAt{};
    std::optional<TelnetComPort> m_telnet;
    std::string m_received;
    std::size_t m_readAt = 0;
    std::optional<PortError> m_lost;
    ArrivalListener m_arrival;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Telling the listener: a close meanwhile leaves the notifier to the end of it.
    bool m_notifying = false;
    std::atomic<bool> m_interrupted{false};
    // Readable once interrupted: wakes whatever waits in poll.
    int m_wake = -1;
};

}  // namespace nubric

#pragma once

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "port/porterror.h"
#include "port/serialsettings.h"

namespace nubric {

// The serial port the tool talks to the board through. One port at a time:
// only open names a device. Every call on a closed port does nothing.
class SerialPort {
public:
    // A device that takes no byte for this long has stalled: the send ends.
    static constexpr std::chrono::seconds kStallTimeout{5};
    // An interrupt ends a send or pause under way within this time.
    static constexpr std::chrono::milliseconds kInterruptLatency{50};

    // Told, on the port's own thread, that received bytes may be waiting or
    // that the open device went away (takeLost then says so). It may be told
    // in the middle of another call on the port: it must not call the port
    // back there and then, only note that it is to look.
    using ArrivalListener = std::function<void()>;

    virtual ~SerialPort() = default;

    // Once per run, before any delay.
    virtual void initTiming() = 0;
    // Opens the device with the given line settings, closing a port still
    // open first.
    virtual PortResult<void> open(const SerialSettings& settings) = 0;
    virtual void close() = 0;
    // Switch the modem lines; a device without them (a pseudo-terminal) is fine.
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // Return once the bytes have left for the device, in order, or once the
    // device took nothing for kStallTimeout (takeLost then says so). Whether
    // every byte left: not when stopped, stalled, lost or closed.
    virtual bool sendText(std::string_view text) = 0;
    virtual void sendByte(std::uint8_t byte) = 0;
    // Received bytes waiting to be read; 0 on a closed port.
    virtual std::size_t bytesWaiting() = 0;
    // The oldest waiting byte; 0 when none waits.
    virtual std::uint8_t readByte() = 0;
    // Holds the caller for that many milliseconds; negative or NaN: no pause.
    virtual void delay(double milliseconds) = 0;

    // Once after an open port went away (unplugged, peer closed) or stalled:
    // why. The port is closed by then.
    virtual std::optional<PortError> takeLost() = 0;
    // Heard when bytes arrive, as they arrive, while an event loop runs on
    // the port's thread; an empty listener hears nothing.
    virtual void setArrivalListener(ArrivalListener listener) = 0;

    // From any thread: a send, drain or pause under way on the port's own
    // thread returns within kInterruptLatency, and so does every later one
    // until the next open; what the device has not taken is dropped. A stop
    // cuts a stalled device short with it instead of waiting out
    // kStallTimeout. No loss is reported for it.
    virtual void interrupt() = 0;
};

}  // namespace nubric

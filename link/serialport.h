#pragma once

#include <string>
#include <string_view>

namespace nubric {

// The routines of the serial library that the tool calls. One port at a time:
// only OPENCOM names a port. Every call on a closed port does nothing.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Once per run, before any DELAY.
    virtual void TIMEINIT() = 0;
    // Opens the port that a settings text such as "COM3: 9600, N, 8, 2" names,
    // closing a port still open first. 0 when the text cannot be read or the
    // port does not open; any other value means open.
    virtual int OPENCOM(std::string_view settings) = 0;
    virtual void CLOSECOM() = 0;
    // Switch the modem lines; a device without them (a pseudo-terminal) is fine.
    virtual void DTR(int on) = 0;
    virtual void RTS(int on) = 0;
    // Return once the bytes have left for the device, in order.
    virtual void SENDSTRING(std::string_view text) = 0;
    virtual void SENDBYTE(int byte) = 0;  // low eight bits
    // Received bytes waiting to be read; 0 on a closed port.
    virtual int INBUFFER() = 0;
    // The oldest waiting byte, 0-255; 0 when none waits.
    virtual int READBYTE() = 0;
    // Holds the caller for that many milliseconds; negative or NaN: no pause.
    virtual void DELAY(double milliseconds) = 0;

    // Why the last OPENCOM failed, or why the open port was lost: plain words for the user.
    virtual std::string failureReason() const = 0;
    // True once after an open port went away (unplugged, peer closed); the port is then closed.
    virtual bool takeLost() = 0;
};

// Reasons every implementation gives alike.
inline constexpr std::string_view kReasonDisconnected = "device disconnected";

}  // namespace nubric

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "port/serialsettings.h"

namespace nubric {

// The client's side of Telnet with the COM port option (RFC 2217), as a port
// server such as ser2net speaks it: what to send to set the line and the
// modem lines, how the board's bytes are escaped, and what the server's
// bytes mean. It does no input or output itself, so it is tried on any bytes.
class TelnetComPort {
public:
    static constexpr std::uint8_t kIac = 255;
    static constexpr std::uint8_t kComPortOption = 44;

    // How the server took the COM port option the client asked for.
    enum class Grant { Asked, Granted, Refused };

    // What the client asks for at once: the COM port option, and binary
    // transmission both ways so that the board's byte 13 passes as it is.
    std::string greeting();
    // Asks the server to set the line: speed, data bits, parity, stop bits.
    // The server answers each (acknowledgedLine).
    static std::string lineRequest(const SerialSettings& line);
    // Asks the server to switch DTR or RTS; servers need not answer.
    static std::string dtrRequest(bool on);
    static std::string rtsRequest(bool on);
    // The board's bytes as they go over the connection: 255 doubled, and a
    // byte 13 followed by 0 while the server has not granted binary input.
    std::string escaped(std::string_view data) const;

    // Takes bytes from the server: the board's bytes among them are appended
    // to data, answers to the server's requests wait in replies().
    void take(std::string_view received, std::string& data);
    // What must go back to the server, once; empty when nothing.
    std::string takeReplies();

    Grant comPort() const { return m_comPort; }
    // The line in the option's own numbers: as asked, or as the server says
    // it set it.
    struct LineCodes {
        std::uint32_t baudRate = 0;
        std::uint8_t dataSize = 0;
        std::uint8_t parity = 0;    // 1 none, 2 odd, 3 even, 4 mark, 5 space
        std::uint8_t stopSize = 0;  // 1, 2, or 3 for one and a half

        bool operator==(const LineCodes&) const = default;
    };
    static LineCodes lineCodes(const SerialSettings& line);
    // "9600 N 8 2", as settingsText writes a line.
    static std::string lineCodesText(const LineCodes& codes);
    // The line as the server says it set it, once it has answered all four
    // parts of a line request.
    std::optional<LineCodes> acknowledgedLine() const;
    // The server asked the client to hold its bytes back for now.
    bool suspended() const { return m_suspended; }

private:
    // One side of one option: off, on, or asked for and not yet answered.
    enum class OptionState : std::uint8_t { No, Yes, WantYes };
    enum class Parse : std::uint8_t { Data, Iac, Will, Wont, Do, Dont, Sub, SubIac };

    void takeByte(std::uint8_t byte, std::string& data);
    void optionCommand(Parse verb, std::uint8_t option);
    void subnegotiation();
    void reply(std::uint8_t verb, std::uint8_t option);

    std::array<OptionState, 256> m_his{};   // options the server does
    std::array<OptionState, 256> m_ours{};  // options the client does
    Parse m_parse = Parse::Data;
    std::string m_sub;
    bool m_afterCarriageReturn = false;
    std::string m_replies;
    Grant m_comPort = Grant::Asked;
    std::optional<std::uint32_t> m_baudRate;
    std::optional<std::uint8_t> m_dataSize;
    std::optional<std::uint8_t> m_parity;
    std::optional<std::uint8_t> m_stopSize;
    bool m_suspended = false;
};

}  // namespace nubric

/*
 * Speaks the client side of Telnet with the COM port option. It builds the bytes to send
 * (greeting, line settings, DTR and RTS requests, escaped data) and parses received bytes one at a
 * time into board data, option negotiation and subnegotiations. The parser is a state machine in
 * m_parse, so a command split across two reads is finished on the next take call. Answers to
 * options are queued in m_replies, which the caller must drain with takeReplies and send. The
 * server's acknowledgments of line settings and flow control are kept for acknowledgedLine and
 * m_suspended.
 */
#include "port/telnetcomport.h"

#include <utility>

namespace nubric {

namespace {

// Telnet's commands (RFC 854) and the options the client uses.
constexpr std::uint8_t kSe = 240;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kIac = TelnetComPort::kIac;
constexpr std::uint8_t kBinary = 0;
constexpr std::uint8_t kSuppressGoAhead = 3;
constexpr std::uint8_t kComPort = TelnetComPort::kComPortOption;

// The COM port option's commands, client to server; the server answers
// each with the same number plus kServerReply.
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kSetControl = 5;
constexpr std::uint8_t kFlowControlSuspend = 8;
constexpr std::uint8_t kFlowControlResume = 9;
// E.g. the server confirms kSetBaudRate (1) with 101.
constexpr std::uint8_t kServerReply = 100;

// Values for the single data byte of kSetControl.
constexpr std::uint8_t kDtrOn = 8;
constexpr std::uint8_t kDtrOff = 9;
constexpr std::uint8_t kRtsOn = 11;
constexpr std::uint8_t kRtsOff = 12;

constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kParityOdd = 2;
constexpr std::uint8_t kParityEven = 3;
constexpr std::uint8_t kParityMark = 4;
constexpr std::uint8_t kParitySpace = 5;
// Stop-size code for 1.5 bits; codes 1 and 2 are taken as the bit counts themselves, as
// lineCodesText shows.
constexpr std::uint8_t kStopOneAndHalf = 3;

constexpr std::uint8_t kCarriageReturn = 13;

// A subnegotiation longer than any the client reads is cut there.
constexpr std::size_t kMaxSub = 64;

// Options this client agrees to enable on its own side; the COM port option is only ours and never
// the server's.
bool weDo(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead || option == kComPort;
}

bool heMay(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead;
}

void appendByte(std::string& text, std::uint8_t byte)
{
    text += static_cast<char>(byte);
}

// IAC SB COM-PORT command data IAC SE, a 255 in the data doubled.
std::string comPortCommand(std::uint8_t command, std::string_view data)
{
    std::string text;
    // The header bytes are fixed and never doubled; only the data can contain 255.
    for (const std::uint8_t byte : {kIac, kSb, kComPort, command})
        appendByte(text, byte);
    for (const char c : data) {
        appendByte(text, static_cast<std::uint8_t>(c));
        // E.g. data FF 01 is sent as FF FF 01, so the server does not read it as a command.
        if (static_cast<std::uint8_t>(c) == kIac)
            appendByte(text, kIac);
    }
    appendByte(text, kIac);
    appendByte(text, kSe);
    return text;
}

std::string oneByte(std::uint8_t byte)
{
    return std::string(1, static_cast<char>(byte));
}

}  // namespace

std::string TelnetComPort::greeting()
{
    std::string text;
    for (const std::uint8_t option : {kComPort, kBinary, kSuppressGoAhead}) {
        // WantYes records that we asked, so the server's DO or WILL in answer is taken as
        // agreement without a reply of our own.
        m_ours[option] = OptionState::WantYes;
        for (const std::uint8_t byte : {kIac, kWill, option})
            appendByte(text, byte);
    }
    for (const std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        m_his[option] = OptionState::WantYes;
        for (const std::uint8_t byte : {kIac, kDo, option})
            appendByte(text, byte);
    }
    return text;
}

TelnetComPort::LineCodes TelnetComPort::lineCodes(const SerialSettings& line)
{
    LineCodes codes;
    // Data and stop bits pass through as numbers: 8 data bits send 8, and 2 stop bits send 2.
    codes.baudRate = static_cast<std::uint32_t>(line.baudRate);
    codes.dataSize = static_cast<std::uint8_t>(line.dataBits);
    switch (line.parity) {
    case Parity::Odd:
        codes.parity = kParityOdd;
        break;
    case Parity::Even:
        codes.parity = kParityEven;
        break;
    case Parity::None:
        codes.parity = kParityNone;
        break;
    }
    codes.stopSize = static_cast<std::uint8_t>(line.stopBits);
    return codes;
}

std::string TelnetComPort::lineCodesText(const LineCodes& codes)
{
    std::string parity = "?";
    switch (codes.parity) {
    case kParityNone:
        parity = "N";
        break;
    case kParityOdd:
        parity = "O";
        break;
    case kParityEven:
        parity = "E";
        break;
    case kParityMark:
        parity = "M";
        break;
    case kParitySpace:
        parity = "S";
        break;
    default:
        break;
    }
    // E.g. codes {9600, 8, kParityNone, 2} give "9600 N 8 2"; an unknown parity shows as "?".
    const std::string stop = codes.stopSize == kStopOneAndHalf ? std::string("1.5") : std::to_string(codes.stopSize);
    return std::to_string(codes.baudRate) + " " + parity + " " + std::to_string(codes.dataSize) + " " + stop;
}

std::string TelnetComPort::lineRequest(const SerialSettings& line)
{
    const LineCodes codes = lineCodes(line);
    std::string speed;
    // The speed goes big-endian in four bytes: 9600 = 0x2580 becomes 00 00 25 80.
    for (const int shift : {24, 16, 8, 0})
        appendByte(speed, static_cast<std::uint8_t>(codes.baudRate >> shift));
    // All four commands go out in one string, in the order speed, data size, parity, stop size.
    return comPortCommand(kSetBaudRate, speed) + comPortCommand(kSetDataSize, oneByte(codes.dataSize))
        + comPortCommand(kSetParity, oneByte(codes.parity)) + comPortCommand(kSetStopSize, oneByte(codes.stopSize));
}

std::string TelnetComPort::dtrRequest(bool on)
{
    return comPortCommand(kSetControl, oneByte(on ? kDtrOn : kDtrOff));
}

std::string TelnetComPort::rtsRequest(bool on)
{
    return comPortCommand(kSetControl, oneByte(on ? kRtsOn : kRtsOff));
}

std::string TelnetComPort::escaped(std::string_view data) const
{
    // Our own binary state decides, because it governs what we send; in binary mode a CR is sent
    // bare.
    const bool binary = m_ours[kBinary] == OptionState::Yes;
    std::string text;
    text.reserve(data.size());
    for (const char c : data) {
        const auto byte = static_cast<std::uint8_t>(c);
        text += c;
        // E.g. 0D FF becomes 0D 00 FF FF outside binary mode, and 0D FF FF in it.
        if (byte == kIac)
            appendByte(text, kIac);
        else if (byte == kCarriageReturn && !binary)
            appendByte(text, 0);
    }
    return text;
}

void TelnetComPort::take(std::string_view received, std::string& data)
{
    for (const char c : received)
        takeByte(static_cast<std::uint8_t>(c), data);
}

std::string TelnetComPort::takeReplies()
{
    // Hands over the queued answers and leaves the queue empty, so each answer is sent once.
    return std::exchange(m_replies, {});
}

std::optional<TelnetComPort::LineCodes> TelnetComPort::acknowledgedLine() const
{
    // A line counts as acknowledged only after all four settings have come back; a malformed
    // single-byte reply clears its field.
    if (!m_baudRate || !m_dataSize || !m_parity || !m_stopSize)
        return std::nullopt;
    return LineCodes{*m_baudRate, *m_dataSize, *m_parity, *m_stopSize};
}

void TelnetComPort::takeByte(std::uint8_t byte, std::string& data)
{
    switch (m_parse) {
    case Parse::Data:
        if (byte == kIac) {
            m_parse = Parse::Iac;
            return;
        }
        // Outside binary mode a carriage return travels as CR NUL.
        if (byte == 0 && m_afterCarriageReturn && m_his[kBinary] != OptionState::Yes) {
            // The flag is kept in the object, so a CR at the end of one read still drops the NUL
            // that starts the next.
            m_afterCarriageReturn = false;
            return;
        }
        m_afterCarriageReturn = byte == kCarriageReturn;
        appendByte(data, byte);
        return;
    case Parse::Iac:
        m_parse = Parse::Data;
        switch (byte) {
        case kIac:
            // An escaped 255 is data and not a CR, so a NUL after it stays.
            m_afterCarriageReturn = false;
            appendByte(data, kIac);
            return;
        case kWill:
            m_parse = Parse::Will;
            return;
        case kWont:
            m_parse = Parse::Wont;
            return;
        case kDo:
            m_parse = Parse::Do;
            return;
        case kDont:
            m_parse = Parse::Dont;
            return;
        case kSb:
            m_sub.clear();
            m_parse = Parse::Sub;
            return;
        default:
            // No operation, go ahead, a break and the like: nothing for the board's bytes.
            return;
        }
    case Parse::Will:
    case Parse::Wont:
    case Parse::Do:
    case Parse::Dont:
        // The byte after WILL, WONT, DO or DONT is the option number.
        optionCommand(m_parse, byte);
        m_parse = Parse::Data;
        return;
    case Parse::Sub:
        // Bytes beyond kMaxSub are dropped, but the parser still waits for IAC SE to end the
        // subnegotiation.
        if (byte == kIac)
            m_parse = Parse::SubIac;
        else if (m_sub.size() < kMaxSub)
            appendByte(m_sub, byte);
        return;
    case Parse::SubIac:
        if (byte == kSe) {
            m_parse = Parse::Data;
            subnegotiation();
        } else {
            // IAC followed by anything but SE keeps that byte, so IAC IAC inside a subnegotiation
            // gives one 255.
            m_parse = Parse::Sub;
            if (m_sub.size() < kMaxSub)
                appendByte(m_sub, byte);
        }
        return;
    }
}

void TelnetComPort::optionCommand(Parse verb, std::uint8_t option)
{
    // Answered only when the option changes, so that two sides never
    // answer each other's answers for ever (RFC 1143).
    const bool his = verb == Parse::Will || verb == Parse::Wont;
    const bool enable = verb == Parse::Will || verb == Parse::Do;
    // WILL and WONT concern the server's side (m_his), DO and DONT ours (m_ours); answers use the
    // matching verb pair.
    OptionState& state = his ? m_his[option] : m_ours[option];
    const bool acceptable = his ? heMay(option) : weDo(option);
    const std::uint8_t yes = his ? kDo : kWill;
    const std::uint8_t no = his ? kDont : kWont;
    if (enable) {
        // WantYes means this message answers our request, so it is accepted silently; a request in
        // state No gets one reply, and one already Yes gets none.
        if (state == OptionState::WantYes) {
            state = OptionState::Yes;
        } else if (state == OptionState::No) {
            state = acceptable ? OptionState::Yes : OptionState::No;
            reply(acceptable ? yes : no, option);
        }
    } else {
        // Disabling is always accepted; it is answered only if the option was on, and a refusal of
        // our WantYes offer sets No silently.
        if (state == OptionState::Yes)
            reply(no, option);
        state = OptionState::No;
    }
    // Any DO or DONT for the COM port option settles m_comPort, so a refusal is seen before any
    // line request is sent.
    if (!his && option == kComPort)
        m_comPort = m_ours[kComPort] == OptionState::Yes ? Grant::Granted : Grant::Refused;
}

void TelnetComPort::subnegotiation()
{
    // m_sub starts with the option number and then the command; anything shorter, or for another
    // option, is ignored.
    if (m_sub.size() < 2 || static_cast<std::uint8_t>(m_sub[0]) != kComPort)
        return;
    const auto command = static_cast<std::uint8_t>(m_sub[1]);
    const std::string_view value = std::string_view(m_sub).substr(2);
    const auto byteValue = [&]() -> std::optional<std::uint8_t> {
        if (value.size() != 1)
            return std::nullopt;
        return static_cast<std::uint8_t>(value[0]);
    };
    switch (command) {
    case kServerReply + kSetBaudRate:
        // The speed reply is four bytes, big-endian; any other length leaves the previous value.
        if (value.size() == 4) {
            std::uint32_t speed = 0;
            for (const char c : value)
                speed = (speed << 8) | static_cast<std::uint8_t>(c);
            m_baudRate = speed;
        }
        break;
    case kServerReply + kSetDataSize:
        // byteValue gives none unless exactly one byte followed the command.
        m_dataSize = byteValue();
        break;
    case kServerReply + kSetParity:
        m_parity = byteValue();
        break;
    case kServerReply + kSetStopSize:
        m_stopSize = byteValue();
        break;
    // The server asks the client to pause or resume sending, and m_suspended records which.
    case kServerReply + kFlowControlSuspend:
        m_suspended = true;
        break;
    case kServerReply + kFlowControlResume:
        m_suspended = false;
        break;
    default:
        // The modem and line states the server tells of are not needed.
        break;
    }
}

void TelnetComPort::reply(std::uint8_t verb, std::uint8_t option)
{
    // Answers are queued, not sent, and go out with the next takeReplies.
    for (const std::uint8_t byte : {kIac, verb, option})
        appendByte(m_replies, byte);
}

}  // namespace nubric

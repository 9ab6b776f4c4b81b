/*
 * Carries out each serial routine on in-memory state instead of a device. Every call is first
 * appended to m_calls, and only then does m_open decide whether bytes are kept or handed out. The
 * test hooks failOpens, queueFromBoard and loseDevice set what the following calls see, and
 * takeLost clears the flag it reports. clearRecord wipes the record but keeps the open state and
 * the queued bytes.
 */
#include "link/recordingserialport.h"

#include <array>
#include <charconv>
#include <climits>

#include "link/serialsettings.h"

namespace nubric {

namespace {

std::string shortest(double value)
{
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

}  // namespace

void RecordingSerialPort::TIMEINIT()
{
    record("TIMEINIT");
}

int RecordingSerialPort::OPENCOM(std::string_view settings)
{
    record("OPENCOM " + std::string(settings));
    // Both flags drop before any check. A failed open therefore leaves the port closed, and a loss
    // not yet taken is forgotten, as when a real open closes the old port first.
    m_open = false;
    m_lost = false;
    // Reads the text as the real port does, so a bad setting fails here too.
    if (!parseSerialSettings(settings)) {
        m_reason = "not a serial port setting: " + std::string(settings);
        return 0;
    }
    // The settings text is checked before the forced failure, so a malformed text reports its own
    // reason even while failOpens is in force.
    if (!m_failure.empty()) {
        m_reason = m_failure;
        return 0;
    }
    m_reason.clear();
    m_open = true;
    return 1;
}

void RecordingSerialPort::CLOSECOM()
{
    record("CLOSECOM");
    m_open = false;
}

void RecordingSerialPort::DTR(int on)
{
    record("DTR " + std::to_string(on));
}

void RecordingSerialPort::RTS(int on)
{
    record("RTS " + std::to_string(on));
}

void RecordingSerialPort::SENDSTRING(std::string_view text)
{
    record("SENDSTRING " + std::string(text));
    if (m_open)
        m_sent.append(text);
}

void RecordingSerialPort::SENDBYTE(int byte)
{
    record("SENDBYTE " + std::to_string(byte));
    // Only the low eight bits are kept: 269 is stored as 13.
    if (m_open)
        m_sent.push_back(static_cast<char>(byte & 0xFF));
}

int RecordingSerialPort::INBUFFER()
{
    record("INBUFFER");
    if (!m_open)
        return 0;
    // Clamped so that a queue longer than INT_MAX cannot wrap to a negative count.
    return m_fromBoard.size() > INT_MAX ? INT_MAX : static_cast<int>(m_fromBoard.size());
}

int RecordingSerialPort::READBYTE()
{
    record("READBYTE");
    // A 0 here looks the same as a received zero byte; only INBUFFER tells the two apart.
    if (!m_open || m_fromBoard.empty())
        return 0;
    const unsigned char byte = m_fromBoard.front();
    m_fromBoard.pop_front();
    return byte;
}

void RecordingSerialPort::DELAY(double milliseconds)
{
    record("DELAY " + shortest(milliseconds));
    // Negative and NaN pauses are recorded but add nothing to the sum, since both fail this
    // comparison.
    if (milliseconds > 0)
        m_delayed += milliseconds;
}

bool RecordingSerialPort::takeLost()
{
    const bool lost = m_lost;
    m_lost = false;
    return lost;
}

void RecordingSerialPort::failOpens(std::string reason)
{
    m_failure = std::move(reason);
}

void RecordingSerialPort::queueFromBoard(std::string_view bytes)
{
    for (const char c : bytes)
        m_fromBoard.push_back(static_cast<unsigned char>(c));
}

void RecordingSerialPort::loseDevice()
{
    // A closed port has nothing to lose, so takeLost stays false.
    if (!m_open)
        return;
    m_open = false;
    m_lost = true;
    m_reason = std::string(kReasonDisconnected);
}

std::vector<std::string> RecordingSerialPort::actions() const
{
    std::vector<std::string> result;
    for (const std::string& call : m_calls)
        if (call != "INBUFFER" && call != "READBYTE")
            result.push_back(call);
    return result;
}

void RecordingSerialPort::clearRecord()
{
    // Only the calls, the sent bytes and the delay sum are cleared; the queued bytes, the open
    // state and the forced failure stay.
    m_calls.clear();
    m_sent.clear();
    m_delayed = 0;
}

}  // namespace nubric

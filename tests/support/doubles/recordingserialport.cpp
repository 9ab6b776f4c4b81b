/*
 * Implements the one-thread port double: every call appends its text to m_calls, and the flags
 * m_open, m_stalling and m_interrupted decide what a send or read does. A stall takes effect on
 * the next send, which closes the port and leaves a Stalled loss for takeLost(); loseDevice()
 * leaves Disconnected. Nothing blocks or sleeps, and the arrival listener is called directly from
 * queueFromBoard().
 */
#include "doubles/recordingserialport.h"

#include <array>
#include <charconv>

namespace nubric {

namespace {

// E.g. 300.0 gives "300" and 2.5 gives "2.5".
std::string shortest(double value)
{
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

}  // namespace

void RecordingSerialPort::initTiming()
{
    record("initTiming");
}

PortResult<void> RecordingSerialPort::open(const SerialSettings& settings)
{
    record("open " + settingsText(settings));
    // Reset before the checks, so a failed open leaves the port closed with no pending stall or
    // loss.
    m_open = false;
    m_stalling = false;
    m_lost.reset();
    // Checks the settings as the real port does, so a bad one fails here too.
    if (!isValidLine(settings))
        return PortError{PortErrorKind::System, "not a serial line setting: " + settingsText(settings)};
    if (m_failure)
        return *m_failure;
    m_device = settings.device;
    m_open = true;
    return {};
}

void RecordingSerialPort::close()
{
    record("close");
    m_open = false;
}

void RecordingSerialPort::setDtr(bool on)
{
    record(on ? "setDtr 1" : "setDtr 0");
}

void RecordingSerialPort::setRts(bool on)
{
    record(on ? "setRts 1" : "setRts 0");
}

bool RecordingSerialPort::sendText(std::string_view text)
{
    record("sendText " + std::string(text));
    if (m_interrupted || !m_open)
        return false;
    if (m_stalling) {
        stallNow();
        return false;
    }
    m_sent.append(text);
    return true;
}

void RecordingSerialPort::sendByte(std::uint8_t byte)
{
    record("sendByte " + std::to_string(byte));
    // Recorded but not sent after interrupt(); on a stalled open port the byte closes it instead.
    if (m_interrupted)
        return;
    if (m_open && m_stalling)
        stallNow();
    else if (m_open)
        m_sent.push_back(static_cast<char>(byte));
}

std::size_t RecordingSerialPort::bytesWaiting()
{
    record("bytesWaiting");
    return m_open ? m_fromBoard.size() : 0;
}

std::uint8_t RecordingSerialPort::readByte()
{
    record("readByte");
    if (!m_open || m_fromBoard.empty())
        return 0;
    const std::uint8_t byte = m_fromBoard.front();
    m_fromBoard.pop_front();
    return byte;
}

void RecordingSerialPort::delay(double milliseconds)
{
    record("delay " + shortest(milliseconds));
    if (milliseconds > 0)
        m_delayed += milliseconds;
}

std::optional<PortError> RecordingSerialPort::takeLost()
{
    // A moved-from optional still holds a value, so the reset is what makes each loss report once.
    std::optional<PortError> lost = std::move(m_lost);
    m_lost.reset();
    return lost;
}

void RecordingSerialPort::setArrivalListener(ArrivalListener listener)
{
    m_arrival = std::move(listener);
}

void RecordingSerialPort::interrupt()
{
    record("interrupt");
    m_interrupted = true;
}

void RecordingSerialPort::failOpens(std::optional<PortError> error)
{
    m_failure = std::move(error);
}

void RecordingSerialPort::queueFromBoard(std::string_view bytes)
{
    for (const char c : bytes)
        m_fromBoard.push_back(static_cast<std::uint8_t>(c));
    // Bytes queue even while closed and stay queued, since open does not clear them; the listener
    // is told only when open and something arrived.
    if (m_open && !bytes.empty() && m_arrival)
        m_arrival();
}

void RecordingSerialPort::loseDevice()
{
    if (!m_open)
        return;
    m_open = false;
    m_lost = PortError{PortErrorKind::Disconnected, m_device};
}

void RecordingSerialPort::stallSends()
{
    // A closed port ignores the stall.
    m_stalling = m_open;
}

void RecordingSerialPort::stallNow()
{
    m_open = false;
    m_stalling = false;
    m_lost = PortError{PortErrorKind::Stalled, m_device};
}

std::vector<std::string> RecordingSerialPort::actions() const
{
    std::vector<std::string> result;
    // Drops the polling calls so sequence checks do not depend on how often the code polled.
    for (const std::string& call : m_calls)
        if (call != "bytesWaiting" && call != "readByte")
            result.push_back(call);
    return result;
}

// Queued bytes, the open state and the open failure are kept.
void RecordingSerialPort::clearRecord()
{
    m_calls.clear();
    m_sent.clear();
    m_delayed = 0;
}

}  // namespace nubric

#include "link/terminal.h"

#include <string_view>
#include <utility>

#include "common/numtext.h"
#include "common/operandbyte.h"
#include "link/connection.h"
#include "link/counttext.h"

namespace nubric {

Terminal::Terminal(SerialPort& port, TextBox& box, std::filesystem::path settingsFile,
                   const PortFacts& facts, Clock& clock, std::size_t queueLimit)
    : m_port(port), m_box(box), m_settingsFile(std::move(settingsFile)), m_facts(facts), m_clock(clock),
      m_queue(queueLimit)
{
}

void Terminal::start()
{
    begin(false);
}

void Terminal::startOpened()
{
    begin(true);
}

double Terminal::elapsed() const
{
    return m_origin ? m_clock.seconds() - *m_origin : 0.0;
}

void Terminal::begin(bool opened)
{
    // One time line for the whole run: the restarts when idle or at a line
    // break must not send the times back.
    if (!m_origin)
        m_origin = m_clock.seconds();
    m_pauseEnds.reset();
    m_box.setText({});
    m_queue.dropNumberInShow();
    if (opened || !m_active || !m_connected) {
        m_active = true;
        m_connected = opened || connectPort(m_port, m_box, m_settingsFile, m_facts).ok();
        if (m_connected && std::exchange(m_everOpened, true))
            ++m_session;
        // Set after a failed open too: on a closed port they do nothing.
        m_port.setDtr(true);
        m_port.setRts(true);
    }
    m_column = 0;
    m_sentLen = 0;
    m_polling = true;
    m_idleTicks = kIdleParked;
}

std::optional<std::string> Terminal::answerTo(std::string_view typedLine)
{
    if (typedLine.size() >= kAnswerLimit)
        return std::nullopt;
    // The typed number without its CR LF; a line shorter than that reads as empty.
    const std::string_view typed = typedLine.substr(0, typedLine.size() >= 2 ? typedLine.size() - 2 : 0);
    return numText(operandByte(typed));
}

std::string Terminal::skippedNote(std::uint64_t count)
{
    // Appended in turn: "[" + a temporary trips a false overlap warning in GCC 12.
    std::string note = "[";
    note += countText(count).toStdString();
    note += count == 1 ? " number skipped]" : " numbers skipped]";
    return note;
}

void Terminal::tick()
{
    if (!m_active || dropLostPort())
        return;
    if (m_pauseEnds) {
        // The box holds still, but what arrives is read and heard on time
        // and waits for the box; the window answers meanwhile.
        readArrived();
        if (!dropLostPort() && m_clock.seconds() >= *m_pauseEnds)
            endPause();
        return;
    }

    ++m_idleTicks;
    if (m_idleTicks == kIdleClearTicks) {
        m_idleTicks = kIdleParked;
        start();
    }
    if (m_idleTicks > kIdleParked)
        m_idleTicks = kIdleParked;

    readArrived();
    if (dropLostPort())
        return;
    if (const std::uint64_t skipped = m_queue.takeSkipped(); skipped > 0)
        showSkipped(skipped);
    else if (!m_queue.empty())
        receive(m_queue.pop());

    answer();
    dropLostPort();
}

void Terminal::arrived()
{
    if (!m_active || dropLostPort())
        return;
    readArrived();
    dropLostPort();
}

void Terminal::release()
{
    m_active = false;
    m_pauseEnds.reset();
    forgetReceived();
}

void Terminal::yieldPort()
{
    stopPolling();
    m_port.close();
    release();
}

void Terminal::endPause()
{
    // What the user typed during the pause goes on in the fresh box, as keys
    // pressed while the window waited would have.
    const std::string text = m_box.text();
    const std::string typed = text.starts_with(m_pausedText) ? text.substr(m_pausedText.size()) : std::string();
    m_pausedText.clear();
    start();
    if (!typed.empty())
        m_box.append(typed);
}

void Terminal::readArrived()
{
    // What waits now, not what keeps coming while reading: a tick must end.
    const std::size_t waiting = m_port.bytesWaiting();
    if (waiting == 0)
        return;
    const double now = m_clock.seconds() - m_origin.value_or(0.0);
    for (std::size_t i = 0; i < waiting && i < m_queue.capacity(); ++i) {
        const std::uint8_t byte = m_port.readByte();
        if (const std::optional<double> value = m_numbers.take(byte); value && m_listener)
            m_listener(Point{now, *value, m_session});
        m_queue.push(byte);
    }
}

void Terminal::forgetReceived()
{
    m_queue.clear();
    m_numbers.reset();
}

void Terminal::receive(std::uint8_t byte)
{
    bool brokeLine = false;
    if (byte >= '0' && byte <= '9') {
        m_box.append(std::string(1, static_cast<char>(byte)));
        ++m_column;
        m_idleTicks = 0;
    } else if (byte == kEndOfNumber) {
        m_box.append("  ");
        m_column += 2;
        if (m_column > kWrapColumn) {
            m_column = 0;
            ++m_wrapCount;
            m_box.append("\r\n");
            brokeLine = true;
        }
        if (m_wrapCount > kWrapsBeforePause) {
            m_wrapCount = 0;
            m_pauseEnds = m_clock.seconds() + kWrapPauseSeconds;
        }
    }
    // Anything else the board sends is not shown; the cut follows it all the same.
    afterShowing(brokeLine);
}

void Terminal::showSkipped(std::uint64_t count)
{
    // A line of its own, so that no digits stand beside it; it is no line
    // break of the wrap count.
    m_box.append((m_column > 0 ? "\r\n" : "") + skippedNote(count) + "\r\n");
    m_column = 0;
    afterShowing(true);
}

void Terminal::afterShowing(bool endedLine)
{
    std::string text = m_box.text();
    if (text.size() > kBoxLimit) {
        text.resize(kBoxLimit);
        m_box.setText(text);
    }
    // The terminal's own line end is no Enter of the user: without this, the
    // board's digits since the last answer would go back to it as an answer.
    if (endedLine)
        m_sentLen = text.size();
    if (m_pauseEnds)
        m_pausedText = std::move(text);
}

void Terminal::answer()
{
    const std::string text = m_box.text();
    m_textLen = text.size();
    if (m_textLen <= 2 || m_textLen <= m_sentLen || text.back() != '\n')
        return;
    const std::optional<std::string> reply = answerTo(std::string_view(text).substr(m_sentLen));
    if (!reply)
        return;
    m_port.sendText(*reply);
    m_port.sendByte(kEndOfNumber);
    m_sentLen = m_textLen;
    if (m_answerListener) {
        const std::size_t digits = reply->find_first_not_of(' ');
        m_answerListener(std::string_view(*reply).substr(digits == std::string::npos ? reply->size() : digits),
                         elapsed());
    }
}

bool Terminal::dropLostPort()
{
    const std::optional<PortError> lost = m_port.takeLost();
    if (!lost)
        return false;
    m_active = false;
    m_polling = false;
    m_pauseEnds.reset();
    forgetReceived();
    if (m_lostListener)
        m_lostListener(*lost);
    else
        showPortError(m_box, *lost, m_facts);
    return true;
}

}  // namespace nubric

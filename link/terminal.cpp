#include "link/terminal.h"

#include <string_view>
#include <utility>

#include "common/numtext.h"
#include "common/operandbyte.h"
#include "link/counttext.h"

namespace nubric {

Terminal::Terminal(Clock& clock, std::size_t queueLimit, QObject* parent)
    : QObject(parent), m_clock(clock), m_queue(queueLimit)
{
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

void Terminal::setText(std::string text)
{
    m_text = std::move(text);
    emit textReset(m_text);
}

void Terminal::appendText(std::string_view text)
{
    append(text);
}

void Terminal::edited(std::string text)
{
    m_text = std::move(text);
}

double Terminal::elapsed() const
{
    return m_origin ? m_clock.seconds() - *m_origin : 0.0;
}

void Terminal::start()
{
    // One time line for the whole run: the restarts when idle or at a line
    // break must not send the times back.
    if (!m_origin)
        m_origin = m_clock.seconds();
    m_active = true;
    restart();
}

void Terminal::opened()
{
    forgetReceived();
    if (std::exchange(m_everOpened, true))
        ++m_session;
}

void Terminal::restart()
{
    m_pauseEnds.reset();
    setText({});
    m_queue.dropNumberInShow();
    m_column = 0;
    m_sentLen = 0;
    m_polling = true;
    m_idleTicks = kIdleParked;
}

void Terminal::release()
{
    m_active = false;
    m_polling = false;
    m_pauseEnds.reset();
    forgetReceived();
}

void Terminal::tick()
{
    if (!m_active)
        return;
    if (m_pauseEnds) {
        // The text holds still; what arrives meanwhile is heard on time and
        // waits for it, and the window answers.
        if (m_clock.seconds() >= *m_pauseEnds)
            endPause();
        return;
    }

    ++m_idleTicks;
    if (m_idleTicks == kIdleClearTicks) {
        m_idleTicks = kIdleParked;
        restart();
    }
    if (m_idleTicks > kIdleParked)
        m_idleTicks = kIdleParked;

    if (const std::uint64_t skipped = m_queue.takeSkipped(); skipped > 0)
        showSkipped(skipped);
    else if (!m_queue.empty())
        show(m_queue.pop());

    answer();
}

void Terminal::receive(std::string_view bytes, double seconds)
{
    if (!m_active)
        return;
    const double now = seconds - m_origin.value_or(0.0);
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (const std::optional<double> value = m_numbers.take(byte))
            emit numberRead(Point{now, *value, m_session});
        m_queue.push(byte);
    }
}

bool Terminal::enterLine(std::string_view typed)
{
    std::string line(typed);
    line += "\r\n";
    const std::optional<std::string> reply = answerTo(line);
    if (!reply)
        return false;
    send(*reply);
    return true;
}

void Terminal::endPause()
{
    // What the user typed during the pause goes on in the fresh text, as keys
    // pressed while the window waited would have.
    const std::string typed =
        m_text.starts_with(m_pausedText) ? m_text.substr(m_pausedText.size()) : std::string();
    m_pausedText.clear();
    restart();
    if (!typed.empty())
        append(typed);
}

void Terminal::forgetReceived()
{
    m_queue.clear();
    m_numbers.reset();
}

void Terminal::append(std::string_view text)
{
    m_text.append(text);
    emit textAppended(std::string(text));
}

void Terminal::show(std::uint8_t byte)
{
    bool brokeLine = false;
    if (byte >= '0' && byte <= '9') {
        append(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        ++m_column;
        m_idleTicks = 0;
    } else if (byte == kEndOfNumber) {
        append("  ");
        m_column += 2;
        if (m_column > kWrapColumn) {
            m_column = 0;
            ++m_wrapCount;
            append("\r\n");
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
    append((m_column > 0 ? "\r\n" : "") + skippedNote(count) + "\r\n");
    m_column = 0;
    afterShowing(true);
}

void Terminal::afterShowing(bool endedLine)
{
    if (m_text.size() > kBoxLimit) {
        m_text.resize(kBoxLimit);
        emit textReset(m_text);
    }
    // The terminal's own line end is no Enter of the user: without this, the
    // board's digits since the last answer would go back to it as an answer.
    if (endedLine)
        m_sentLen = m_text.size();
    if (m_pauseEnds)
        m_pausedText = m_text;
}

void Terminal::answer()
{
    m_textLen = m_text.size();
    if (m_textLen <= 2 || m_textLen <= m_sentLen || m_text.back() != '\n')
        return;
    const std::optional<std::string> reply = answerTo(std::string_view(m_text).substr(m_sentLen));
    if (!reply)
        return;
    m_sentLen = m_textLen;
    send(*reply);
}

void Terminal::send(const std::string& reply)
{
    emit sendToBoard(reply + static_cast<char>(kEndOfNumber));
    const std::size_t digits = reply.find_first_not_of(' ');
    emit answered(reply.substr(digits == std::string::npos ? reply.size() : digits), elapsed());
}

}  // namespace nubric

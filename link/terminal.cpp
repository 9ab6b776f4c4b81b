#include "link/terminal.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include <utility>

#include "common/numtext.h"
#include "common/numberreading.h"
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

std::string Terminal::tooLongText(std::string_view typed)
{
    return "\"" + quotedInNote(typed) + "\" is longer than an answer may be ("
        + std::to_string(kAnswerLimit - 3) + " characters)";
}

void Terminal::setText(std::string text)
{
    m_text = std::move(text);
    m_typed.assign(m_text.size(), false);
    emit textReset(m_text);
}

void Terminal::appendText(std::string_view text)
{
    append(text);
}

void Terminal::edited(std::string text)
{
    // One change at a time, as keys and pastes make them: what lies between
    // the unchanged beginning and the unchanged end was replaced by the user.
    const std::size_t shorter = std::min(m_text.size(), text.size());
    std::size_t same = 0;
    while (same < shorter && m_text[same] == text[same])
        ++same;
    std::size_t sameEnd = 0;
    while (sameEnd < shorter - same && m_text[m_text.size() - 1 - sameEnd] == text[text.size() - 1 - sameEnd])
        ++sameEnd;
    const std::size_t removedEnd = m_text.size() - sameEnd;
    const std::size_t inserted = text.size() - sameEnd - same;
    const auto at = m_typed.begin() + static_cast<std::ptrdiff_t>(same);
    m_typed.erase(at, m_typed.begin() + static_cast<std::ptrdiff_t>(removedEnd));
    m_typed.insert(m_typed.begin() + static_cast<std::ptrdiff_t>(same), inserted, true);
    // Earlier text edited moves what was answered with it; an edit across
    // the last answer's end leaves what it typed to be answered.
    if (same < m_sentLen)
        m_sentLen = removedEnd <= m_sentLen ? m_sentLen - (removedEnd - same) + inserted : same;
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
    restart(false);
}

void Terminal::opened()
{
    forgetReceived();
    if (std::exchange(m_everOpened, true))
        ++m_session;
}

void Terminal::restart(bool keepTyped)
{
    m_pauseEnds.reset();
    // What the user typed and has not sent survives a clear, where the user types.
    std::string typed;
    if (keepTyped) {
        for (std::size_t i = m_sentLen; i < m_text.size(); ++i) {
            if (m_typed[i])
                typed += m_text[i];
        }
    }
    setText(std::move(typed));
    m_typed.assign(m_text.size(), true);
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
        if (m_clock.seconds() >= *m_pauseEnds) {
            endPause();
            answer();  // what was entered meanwhile
        }
        return;
    }

    ++m_idleTicks;
    if (m_idleTicks == kIdleClearTicks) {
        m_idleTicks = kIdleParked;
        restart(true);
    }
    if (m_idleTicks > kIdleParked)
        m_idleTicks = kIdleParked;

    // Everything that arrived, up to a third line break, which holds the text still.
    while (!m_pauseEnds) {
        if (const std::uint64_t skipped = m_queue.takeSkipped(); skipped > 0)
            showSkipped(skipped);
        else if (!m_queue.empty())
            show(m_queue.pop());
        else
            break;
    }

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

void Terminal::endPause()
{
    restart(true);
}

void Terminal::forgetReceived()
{
    m_queue.clear();
    m_numbers.reset();
}

void Terminal::append(std::string_view text)
{
    m_text.append(text);
    m_typed.resize(m_text.size(), false);
    emit textAppended(std::string(text));
}

void Terminal::appendShown(std::string_view text)
{
    // A full text takes nothing more of the board's: cut at once, it would
    // only cost a new text each time.
    if (m_text.size() >= kBoxLimit)
        return;
    append(text);
}

void Terminal::show(std::uint8_t byte)
{
    if (byte >= '0' && byte <= '9') {
        appendShown(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        ++m_column;
        m_idleTicks = 0;
    } else if (byte == kEndOfNumber) {
        appendShown("  ");
        m_column += 2;
        if (m_column > kWrapColumn) {
            m_column = 0;
            ++m_wrapCount;
            appendShown("\r\n");
        }
        if (m_wrapCount > kWrapsBeforePause) {
            m_wrapCount = 0;
            m_pauseEnds = m_clock.seconds() + kWrapPauseSeconds;
        }
    }
    // Anything else the board sends is not shown; the cut follows it all the same.
    afterShowing();
}

void Terminal::showSkipped(std::uint64_t count)
{
    // A line of its own, so that no digits stand beside it; it is no line
    // break of the wrap count.
    appendShown((m_column > 0 ? "\r\n" : "") + skippedNote(count) + "\r\n");
    m_column = 0;
    afterShowing();
}

void Terminal::afterShowing()
{
    if (m_text.size() > kBoxLimit) {
        // The board's text is cut to the limit; what the user typed stays.
        std::string kept = m_text.substr(0, kBoxLimit);
        std::vector<bool> keptTyped(m_typed.begin(), m_typed.begin() + static_cast<std::ptrdiff_t>(kBoxLimit));
        for (std::size_t i = kBoxLimit; i < m_text.size(); ++i) {
            if (m_typed[i]) {
                kept += m_text[i];
                keptTyped.push_back(true);
            }
        }
        m_text = std::move(kept);
        m_typed = std::move(keptTyped);
        m_sentLen = std::min(m_sentLen, m_text.size());
        emit textReset(m_text);
    }
}

void Terminal::answer()
{
    m_textLen = m_text.size();
    // Each Enter the user typed answers with what the user typed on its line,
    // whatever the board printed in between; the terminal's own line breaks
    // answer nothing.
    std::string typed;
    for (std::size_t i = m_sentLen; i < m_text.size(); ++i) {
        if (!m_typed[i])
            continue;
        if (m_text[i] == '\r')
            continue;
        if (m_text[i] != '\n') {
            typed += m_text[i];
            continue;
        }
        m_sentLen = i + 1;
        enterLine(std::exchange(typed, {}));
    }
}

bool Terminal::enterLine(std::string_view typed)
{
    std::string line(typed);
    line += "\r\n";
    const std::optional<std::string> reply = answerTo(line);
    if (!reply) {
        emit answerRefused(std::string(typed));
        return false;
    }
    emit sendToBoard(*reply + static_cast<char>(kEndOfNumber));
    const std::size_t digits = reply->find_first_not_of(' ');
    emit answered(reply->substr(digits == std::string::npos ? reply->size() : digits), elapsed());
    if (std::optional<std::string> note = numberReadingNote(typed))
        emit readDifferently(std::move(*note));
    return true;
}

}  // namespace nubric

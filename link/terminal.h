#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/point.h"
#include "link/boardnumbers.h"
#include "link/boxqueue.h"

namespace nubric {

// The terminal to the board: the text of the box the user clicks, with
// the digits the board printed and what the user typed, and the answers a
// typed number makes. It touches no port and no widget: it is given what the
// board sent (receive), what the user did to the text (edited, enterLine) and
// the timer's ticks, and it announces its text as it changes, every number
// the board printed, and every answer to send. Counts treat the text's line
// ends as CR LF, two characters.
//
// What the board sends is heard at once (numberRead, with the time it was
// read and the port's session) and waits in a bounded queue for the text,
// which takes all of it at the next tick. When the queue is full, whole numbers
// are skipped, and the text says how many on a line of its own (skippedNote)
// where they would have been.
class Terminal final : public QObject {
    Q_OBJECT

public:
    // Board output: digits, each number closed by this byte; also ends every answer.
    static constexpr std::uint8_t kEndOfNumber = BoardNumbers::kEndOfNumber;
    static constexpr long long kIdleClearTicks = 100;
    static constexpr long long kIdleParked = 1000;
    static constexpr long long kWrapColumn = 85;
    static constexpr long long kWrapsBeforePause = 2;
    // After the third line break the text holds still this long, then starts afresh.
    static constexpr double kWrapPauseSeconds = 0.3;
    static constexpr std::size_t kBoxLimit = 1000;
    // A typed answer with its CR LF must stay shorter than this to be sent.
    static constexpr std::size_t kAnswerLimit = 18;
    // Received bytes waiting for the text; past this whole numbers are skipped.
    static constexpr std::size_t kQueueLimit = 64 * 1024;

    // Times are read from clock, which must outlive the terminal. At most
    // queueLimit received bytes wait for the text (a fuzzer reaches the limit
    // sooner with fewer).
    explicit Terminal(Clock& clock, std::size_t queueLimit = kQueueLimit, QObject* parent = nullptr);

    // What the board gets for a line typed, its line end included: the byte
    // operandByte reads in the line, as numText writes it (" 31" for
    // "0x1F\r\n"), to be followed by kEndOfNumber. Nothing for a line of
    // kAnswerLimit characters or more, which is not sent.
    static std::optional<std::string> answerTo(std::string_view typedLine);
    // Why a typed line was not sent: it is too long to be an answer.
    static std::string tooLongText(std::string_view typed);
    // The line the text shows where count numbers were skipped, without its
    // line end: "[1 number skipped]", "[1,234 numbers skipped]". The brackets
    // keep it from reading as a number.
    static std::string skippedNote(std::uint64_t count);

    // The text as the box shows it, CR LF line ends.
    const std::string& text() const { return m_text; }
    // Others write into the box too: the download log, "COM ERROR".
    void setText(std::string text);
    void appendText(std::string_view text);
    // The user changed the box: its whole text now. Announced to nobody:
    // the box has it. What the change put in counts as typed: an Enter typed
    // answers with the text typed on its line, and what was typed and not
    // sent survives the clears (idle, line break), where the user types.
    void edited(std::string text);

    // The click into the box (the port is the caller's): the text empties,
    // the polling goes on, and the columns and answers count afresh.
    void start();
    // A new opening of the port: its numbers are a session of their own
    // (the first opening is session 0), and the text starts afresh as at start().
    void opened();
    // The port went (to a send, to another device, lost): the polling stops
    // and what was received and not yet shown goes with it; the next start
    // counts as a click again.
    void release();
    // One timer tick: shows everything received since the last (up to a third
    // line break, which holds the text still) and answers each line the user
    // finished with Enter since the last.
    void tick();
    // Bytes the board sent, read at seconds on the terminal's clock: each
    // number they finish is heard now; the text shows them at the ticks.
    void receive(std::string_view bytes, double seconds);
    // A line typed, without its line end: answered at once (answerTo), or
    // refused as too long (answerRefused). The box's lines come here too.
    // Whether it was sent.
    bool enterLine(std::string_view typed);

    bool polling() const { return m_polling; }
    void stopPolling() { m_polling = false; }
    // Whether the terminal has been started since its port last went (TermActive).
    bool active() const { return m_active; }
    // Seconds since the terminal first started, as the numbers are timed; 0 before.
    double elapsed() const;

    long long column() const { return m_column; }
    long long wrapCount() const { return m_wrapCount; }
    std::size_t sentLen() const { return m_sentLen; }
    std::size_t textLen() const { return m_textLen; }
    long long idleTicks() const { return m_idleTicks; }
    // Holding the text still after a third line break.
    bool paused() const { return m_pauseEnds.has_value(); }
    // Received bytes not yet shown, and the numbers the text skipped since the
    // terminal was made (counted as it says so).
    std::size_t queued() const { return m_queue.size(); }
    std::uint64_t skippedNumbers() const { return m_queue.skipped(); }
    // Which opening of the port the numbers come from now: 0 the first, one
    // more at every opening after.
    std::uint32_t session() const { return m_session; }

signals:
    // The whole text is now this.
    void textReset(const std::string& text);
    // This came at the end of the text.
    void textAppended(const std::string& text);
    // A number the board printed, as soon as it is read.
    void numberRead(const nubric::Point& point);
    // An answer goes to the board: these bytes, its end byte included.
    void sendToBoard(const std::string& bytes);
    // The same answer as typed numbers read: the number as sent, without its
    // blank and end byte ("5"), and its time since the first start.
    void answered(const std::string& answer, double seconds);
    // A typed line was not sent: too long to be an answer (tooLongText).
    void answerRefused(const std::string& typed);
    // The board reads the number sent otherwise than it looks: why
    // (numberReadingNote), after answered.
    void readDifferently(const std::string& note);

private:
    // keepTyped: what the user typed and has not sent stays.
    void restart(bool keepTyped);
    void endPause();
    void forgetReceived();
    void show(std::uint8_t byte);
    void showSkipped(std::uint64_t count);
    void append(std::string_view text);
    // What the board's bytes show, unless the text is full.
    void appendShown(std::string_view text);
    void afterShowing();
    void answer();

    Clock& m_clock;
    std::string m_text;
    BoardNumbers m_numbers;
    BoxQueue m_queue;
    // When the terminal first started: time 0 of every point.
    std::optional<double> m_origin;
    // Which characters of the text the user typed (the rest the board's, or
    // the terminal's own): one for each.
    std::vector<bool> m_typed;
    // While the text holds still: when it starts afresh.
    std::optional<double> m_pauseEnds;
    bool m_active = false;
    // Sessions count the openings after the first.
    bool m_everOpened = false;
    std::uint32_t m_session = 0;
    bool m_polling = false;
    // Wider than the board tool's 16 bits: a board printing digits for hours
    // must not overflow the column.
    long long m_column = 0;
    long long m_wrapCount = 0;
    std::size_t m_sentLen = 0;
    std::size_t m_textLen = 0;
    long long m_idleTicks = 0;
};

}  // namespace nubric

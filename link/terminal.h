#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/point.h"
#include "link/boardnumbers.h"
#include "link/boxqueue.h"
#include "common/clock.h"
#include "port/portfacts.h"
#include "port/serialport.h"
#include "link/textbox.h"

namespace nubric {

// The terminal to the board in the box the user clicks: digits the board
// prints appear in it, and a number the user types there, followed by Enter,
// goes back to the board. Driven by start() on the click and tick() on every
// timer tick; polling() tells whether the timer must run. Counts treat the
// box's line ends as CR LF, two characters.
//
// Each tick reads whatever has arrived: every number it completes goes to the
// number listener at once, with the time it arrived and the port's session,
// and the bytes wait in a bounded queue for the box, which shows one of them
// per tick. When the queue is full, whole numbers are skipped, and the box
// says how many on a line of its own (skippedNote) where they would have been.
class Terminal {
public:
    // Board output: digits, each number closed by this byte; also ends every answer.
    static constexpr std::uint8_t kEndOfNumber = BoardNumbers::kEndOfNumber;
    static constexpr long long kIdleClearTicks = 100;
    static constexpr long long kIdleParked = 1000;
    static constexpr long long kWrapColumn = 85;
    static constexpr long long kWrapsBeforePause = 2;
    // After the third line break the box holds still this long, then starts afresh.
    static constexpr double kWrapPauseSeconds = 0.3;
    static constexpr std::size_t kBoxLimit = 1000;
    // A typed answer with its CR LF must stay shorter than this to be sent.
    static constexpr std::size_t kAnswerLimit = 18;
    // Received bytes waiting for the box; past this whole numbers are skipped.
    static constexpr std::size_t kQueueLimit = 64 * 1024;

    // Hears every number the board prints, as soon as it is read.
    using NumberListener = std::function<void(const Point&)>;
    // Hears each answer as it goes to the board: the number as sent, without
    // its blank and end byte ("5"), and its time since the first start.
    using AnswerListener = std::function<void(std::string_view answer, double seconds)>;
    // Hears the loss of an open port instead of the box: the listener tells
    // the box what happened (showPortError does as the terminal would).
    using LostListener = std::function<void(const PortError&)>;

    // A failed connect is explained from the facts given; times are read from
    // clock. Both must outlive the terminal. At most queueLimit received bytes
    // wait for the box (a fuzzer reaches the limit sooner with fewer).
    Terminal(SerialPort& port, TextBox& box, std::filesystem::path settingsFile,
             const PortFacts& facts, Clock& clock,
             std::size_t queueLimit = kQueueLimit);

    // What the box sends the board for a line typed into it, its line end
    // included: the byte operandByte reads in the line, as numText writes it
    // (" 31" for "0x1F\r\n"), to be followed by kEndOfNumber. Nothing for a
    // line of kAnswerLimit characters or more, which is not sent.
    static std::optional<std::string> answerTo(std::string_view typedLine);
    // The line the box shows where count numbers were skipped, without its
    // line end: "[1 number skipped]", "[1,234 numbers skipped]". The brackets
    // keep it from reading as a number.
    static std::string skippedNote(std::uint64_t count);

    // Replaces the listener; an empty one hears nothing.
    void setNumberListener(NumberListener listener) { m_listener = std::move(listener); }
    void setAnswerListener(AnswerListener listener) { m_answerListener = std::move(listener); }
    void setLostListener(LostListener listener) { m_lostListener = std::move(listener); }

    // The click into the box: empties it, opens the port unless the terminal
    // holds it open already ("COM ERROR" when that fails, polling all the
    // same, and the next start tries again), and switches the polling on.
    void start();
    // As start(), on a port the caller has opened itself (the board came
    // back): a new opening, the box emptied, the modem lines switched on.
    void startOpened();
    // One timer tick: reads what has arrived, shows at most one received byte
    // and answers a finished typed line.
    void tick();
    // Bytes arrived between ticks: reads them now, so that each number is
    // heard with the time it came. The box shows them at the ticks as ever.
    void arrived();

    bool polling() const { return m_polling; }
    void stopPolling() { m_polling = false; }
    // Whether the terminal counts the port as its own (TermActive).
    bool active() const { return m_active; }
    // Whether the port is open as the terminal's: active, and the last open succeeded.
    bool connected() const { return m_active && m_connected; }
    // Seconds since the terminal first started, as the numbers are timed; 0 before.
    double elapsed() const;
    // The download closed the port: the next start opens it again. What was
    // received and not yet shown goes with the port.
    void release();
    // The port goes to a send or to another device: the polling stops, the
    // port closes and is released, so the next start opens it afresh.
    void yieldPort();

    long long column() const { return m_column; }
    long long wrapCount() const { return m_wrapCount; }
    std::size_t sentLen() const { return m_sentLen; }
    std::size_t textLen() const { return m_textLen; }
    long long idleTicks() const { return m_idleTicks; }
    // Holding the box still after a third line break.
    bool paused() const { return m_pauseEnds.has_value(); }
    // Received bytes not yet shown, and the numbers the box skipped since the
    // terminal was made (counted as it says so).
    std::size_t queued() const { return m_queue.size(); }
    std::uint64_t skippedNumbers() const { return m_queue.skipped(); }
    // Which opening of the port the numbers come from now: 0 the first, one
    // more at every opening after (a restart that keeps the port is none).
    std::uint32_t session() const { return m_session; }

private:
    void begin(bool opened);
    void readArrived();
    void endPause();
    void forgetReceived();
    void receive(std::uint8_t byte);
    void showSkipped(std::uint64_t count);
    void afterShowing(bool endedLine);
    void answer();
    bool dropLostPort();

    SerialPort& m_port;
    TextBox& m_box;
    std::filesystem::path m_settingsFile;
    const PortFacts& m_facts;
    Clock& m_clock;
    NumberListener m_listener;
    AnswerListener m_answerListener;
    LostListener m_lostListener;
    BoardNumbers m_numbers;
    BoxQueue m_queue;
    // When the terminal first started: time 0 of every point.
    std::optional<double> m_origin;
    // While the box holds still: when it starts afresh, and its text then
    // (what follows it was typed meanwhile and stays).
    std::optional<double> m_pauseEnds;
    std::string m_pausedText;
    bool m_active = false;
    // The last open succeeded; a failed one is tried again at the next start.
    bool m_connected = false;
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

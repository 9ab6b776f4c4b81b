#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "link/portfacts.h"
#include "link/serialport.h"
#include "link/systemportfacts.h"
#include "link/textbox.h"

namespace nubric {

// The terminal to the board in the box the user clicks: digits the board
// prints appear in it, and a number the user types there, followed by Enter,
// goes back to the board. Driven by start() on the click and tick() on every
// timer tick; polling() tells whether the timer must run. Counts treat the
// box's line ends as CR LF, two characters.
class Terminal {
public:
    // Board output: digits, each number closed by this byte; also ends every answer.
    static constexpr std::uint8_t kEndOfNumber = 13;
    static constexpr long long kIdleClearTicks = 100;
    static constexpr long long kIdleParked = 1000;
    static constexpr long long kWrapColumn = 85;
    static constexpr long long kWrapsBeforePause = 2;
    static constexpr double kWrapPauseMilliseconds = 300;
    static constexpr std::size_t kBoxLimit = 1000;
    // A typed answer with its CR LF must stay shorter than this to be sent.
    static constexpr std::size_t kAnswerLimit = 18;

    // A failed connect is explained from the facts given, which must outlive this.
    Terminal(SerialPort& port, TextBox& box, std::filesystem::path settingsFile,
             const PortFacts& facts = systemPortFacts());

    // The click into the box: empties it, opens the port unless the terminal
    // holds it open already ("COM ERROR" when that fails, polling all the
    // same, and the next start tries again), and switches the polling on.
    void start();
    // One timer tick: shows at most one received byte and answers a finished typed line.
    void tick();

    bool polling() const { return m_polling; }
    void stopPolling() { m_polling = false; }
    // Whether the terminal counts the port as its own (TermActive).
    bool active() const { return m_active; }
    // The download closed the port: the next start opens it again.
    void release() { m_active = false; }

    long long column() const { return m_column; }
    long long wrapCount() const { return m_wrapCount; }
    std::size_t sentLen() const { return m_sentLen; }
    std::size_t textLen() const { return m_textLen; }
    long long idleTicks() const { return m_idleTicks; }

private:
    void receive(std::uint8_t byte);
    void answer();
    bool dropLostPort();

    SerialPort& m_port;
    TextBox& m_box;
    std::filesystem::path m_settingsFile;
    const PortFacts& m_facts;
    bool m_active = false;
    // The last open succeeded; a failed one is tried again at the next start.
    bool m_connected = false;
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

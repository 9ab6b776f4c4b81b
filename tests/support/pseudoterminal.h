#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace nubric::test {

// A pseudo-terminal pair standing in for the board: the code under test opens
// slavePath() like any serial device, the test reads and writes the master end.
// Both ends start raw, so every byte passes unchanged. Close the port under
// test before this goes: until then its number is not given to another
// pseudo-terminal, whose opening a lock left behind would spoil.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return m_slavePath; }

    // Bytes "from the board".
    void write(std::string_view bytes);
    // Every byte the device side has sent: reads until nothing more has come
    // for the quiet time (or the device side closed and all is read).
    std::string readAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(50));
    // The first bytes the device side sends: returns once count bytes have
    // come, or what has come when the time is up.
    std::string read(std::size_t count, std::chrono::milliseconds timeout);
    // As read, with the time each byte came.
    struct TimedBytes {
        std::string bytes;
        std::vector<std::chrono::steady_clock::time_point> times;
    };
    TimedBytes readTimed(std::size_t count, std::chrono::milliseconds timeout);
    // The line the device side is set to, as the board sees it: "9600 N 8 2".
    std::string lineText() const;
    // The board stops taking bytes: the device side's way out is filled until
    // a write would block, and the board never reads it. Read nothing after.
    void stopTaking();
    // The board vanishes: the device side is hung up and its path disappears.
    void closeMaster();
    // The size a program on the device side reads, as a terminal window's.
    void setSize(unsigned short rows, unsigned short columns);

private:
    int m_master = -1;
    // Held to the end, so that the number stays ours after closeMaster().
    int m_slave = -1;
    std::string m_slavePath;
};

// Makes sure a Qt core application exists, as in the real program; a no-op
// when one (or a widget application) does already.
void ensureCoreApplication();

}  // namespace nubric::test

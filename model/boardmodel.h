#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/instructioneffect.h"
#include "model/boardstate.h"
#include "model/downloadreceiver.h"
#include "model/modelfault.h"

namespace nubric {

// Where the model stands.
enum class BoardStatus {
    Idle,       // no program runs: none came yet, or one is stored for the next reset
    Receiving,  // a download is under way
    Running,    // a program runs (or would, were run called)
    Waiting,    // Input A waits for an answer that has not come whole
    Ended,      // End ran
    Stopped,    // at a place where the board's behaviour is unknown: fault() says where and why
};

// Why run returned.
enum class Halt {
    Idle,        // no program to run: Idle or Receiving
    Waiting,     // Input A waits for an answer: send one with receive
    Ended,       // End ran
    Stopped,     // the model stopped: fault() says where and why
    StepLimit,   // the run's number of instructions ran
    TimeLimit,   // the clock reached the run's time (a delay may be under way)
    Breakpoint,  // the next instruction has a breakpoint
};

// How far one run may go: that many instructions at most, and no instruction
// begins once the clock has reached until.
struct RunLimits {
    std::uint64_t steps = std::numeric_limits<std::uint64_t>::max();
    SimTime until = SimTime::max();
};

// A board by the instruction texts, behind the same bytes a real board gets
// and sends. It takes the download stream ("p" or "e", the count, the code
// words) and the terminal's answers, checking every byte as the board would;
// it runs the code words by the effect the instruction table names for each
// (editor/instructioneffect.h, where every choice made for the texts is
// written); Print A sends the decimal digits of A and byte 13. Where the
// board's behaviour is unknown it stops and says where and why, never
// guessing. Time is simulated; nothing here reads a clock or waits, so a
// caller runs it in slices (run, step) at whatever speed it likes.
class BoardModel {
public:
    static constexpr std::size_t kMaxInstructions = DownloadReceiver::kMaxCount;
    static constexpr SimTime kDefaultInstructionTime = std::chrono::microseconds(10);
    static constexpr SimTime kMinInstructionTime = std::chrono::microseconds(1);
    static constexpr SimTime kMaxInstructionTime = std::chrono::seconds(1);
    // A byte on the line at 9600 baud: a start bit, eight data bits and two stop bits.
    static constexpr SimTime kByteTime = std::chrono::nanoseconds(11'000'000'000LL / 9600);
    // The clock goes no further: far beyond any run, and short of where it would overflow.
    static constexpr SimTime kClockEnd = SimTime::max() - std::chrono::hours(24);
    static constexpr std::uint8_t kEndOfNumber = 13;

    BoardModel();

    // --- The serial line, as a port carries it.
    // Bytes from the tool. "p" or "e" begins a download at any time, stopping
    // whatever ran; other bytes belong to the download under way, or wait for
    // Input A while a program runs, and are dropped while none does.
    void receive(std::string_view bytes);
    // The line went quiet (the sender paused or closed the port): the last
    // code word of a download is complete.
    void lineQuiet();
    // What the board sent since the last call, oldest first.
    std::string takeSent();
    bool hasSent() const { return !m_sent.empty(); }

    // --- Running.
    // Runs until End, a stop, Input A without an answer, a breakpoint or a
    // limit. After a run that ended at a breakpoint, or a step, the next run
    // goes past a breakpoint where the model stands; after any other end
    // (a limit: a caller running in slices) it stops there.
    Halt run(const RunLimits& limits = {});
    // One instruction, breakpoints aside; a delay under way just ends.
    Halt step();
    // The board's reset: the program stored with "e" starts afresh; without
    // one the model waits for a download.
    void reset();
    // Whoever answers Input A has no answer to give: the model stops there.
    void refuseAnswer(std::string_view why);
    void setBreakpoint(std::size_t address, bool on);
    bool breakpoint(std::size_t address) const { return address < kMaxInstructions && m_breakpoints[address]; }

    // --- The outside world and the settings; kept through downloads and resets.
    void setPins(std::uint8_t pins) { m_state.pins = pins; }
    void setAnalog(std::size_t channel, std::uint8_t value);
    // Each instruction's own time, kept between kMinInstructionTime and kMaxInstructionTime.
    void setInstructionTime(SimTime time);
    SimTime instructionTime() const { return m_instructionTime; }

    // --- What it is.
    BoardStatus status() const { return m_status; }
    const BoardState& state() const { return m_state; }
    // Where and why the model stopped; nothing unless Stopped.
    const std::optional<ModelFault>& fault() const { return m_fault; }
    // The code words of the program that runs, and of the one stored with "e".
    std::span<const std::uint16_t> program() const { return m_program; }
    const std::optional<std::vector<std::uint16_t>>& storedProgram() const { return m_stored; }
    // The download under way, while Receiving.
    const DownloadReceiver& download() const { return m_download; }

private:
    struct Decoded {
        Effect effect = Effect::None;  // None: an opcode the table does not know, or past the end
        std::uint8_t operand = 0;
        bool breakpoint = false;
    };

    void take(std::uint8_t byte);
    void finishDownload();
    void start(std::vector<std::uint16_t> program);
    Halt execute(std::uint64_t steps, SimTime until, bool pastBreakpoint);
    Halt continueDelay(SimTime until);
    enum class Answer { Taken, Incomplete, Refused };
    Answer takeAnswer(std::uint8_t& value, std::string& refusal);
    Halt stop(FaultKind kind, std::size_t address, std::string reason);
    Halt stopUnknown(std::size_t address);

    BoardState m_state;
    BoardStatus m_status = BoardStatus::Idle;
    std::optional<ModelFault> m_fault;
    SimTime m_instructionTime = kDefaultInstructionTime;

    std::vector<std::uint16_t> m_program;
    std::optional<std::vector<std::uint16_t>> m_stored;
    // The program decoded once per download, and a slot past its end.
    std::array<Decoded, kMaxInstructions + 1> m_code{};
    std::bitset<kMaxInstructions> m_breakpoints;
    bool m_pastBreakpoint = false;

    DownloadReceiver m_download;
    std::string m_received;  // bytes waiting for Input A
    std::size_t m_read = 0;  // of them taken
    std::string m_sent;
};

// What a status or a halt is called in the command line's JSON and messages.
std::string_view statusName(BoardStatus status);
std::string_view haltName(Halt halt);

}  // namespace nubric

// The board model driven as a port and a window would drive it: bytes from
// the tool (raw, or the stream of a download of chosen code words), the line
// going quiet, runs with limits, steps, resets, breakpoints, inputs, answers
// and the instruction time.
//
// Input: one byte per event (the byte modulo 12), some followed by arguments:
//   0 t        the tool sends the bytes t (a length byte modulo 64, then as many)
//   1          the line goes quiet
//   2 n w...   a download of n modulo 24 code words, each two bytes: an
//              opcode (below 0xC0 folded into the table's range, so that most
//              are instructions) and an operand (folded to an address near
//              the end, so that jumps land inside and just outside); "e"
//              when n has its top bit, else "p"
//   3 s t      run at most s * 16 + 1 instructions until t milliseconds after
//              now (255: no time limit)
//   4          one step                 5 p a b c   the pins and AD0 to AD2
//   6          reset                    7 a o       a breakpoint at a, on when o is odd
//   8          what the board sent is taken
//   9 v        the answer v, as the terminal sends it
//   10         no answer to give        11 t        the instruction time, t * 4 us
//
// Properties: a run never goes beyond its limits and ends as its halt says;
// the clock never goes back while a program runs; the model stands inside its
// program with a return stack within its depth; it is stopped exactly when it
// says why; a download of the tool's stream gives exactly its code words;
// and the board sends only whole numbers from 0 to 255, each closed by byte 13.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/downloadplan.h"
#include "common/numtext.h"
#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "model/boardmodel.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kMaxWords = 24;

std::string describe(const BoardModel& model)
{
    const BoardState& s = model.state();
    return "status " + std::string(statusName(model.status())) + ", address " + std::to_string(s.address) + " of "
         + std::to_string(model.program().size()) + ", steps " + std::to_string(s.steps) + ", time "
         + std::to_string(s.time.count()) + " ns, depth " + std::to_string(s.depth)
         + (model.fault() ? ", fault: " + model.fault()->reason : std::string());
}

void checkState(const BoardModel& model)
{
    const BoardState& s = model.state();
    const auto context = [&] { return describe(model); };
    FUZZ_CHECK((model.status() == BoardStatus::Stopped) == model.fault().has_value(), context());
    FUZZ_CHECK(s.depth <= kReturnStackDepth, context());
    FUZZ_CHECK(s.address <= model.program().size(), context());
    FUZZ_CHECK(s.time >= 0ns, context());
    if (model.fault() && model.fault()->address) {
        FUZZ_CHECK(*model.fault()->address <= model.program().size(), context());
    }
    for (std::size_t i = 0; i < s.depth; ++i) {
        FUZZ_CHECK(s.returnStack[i] <= model.program().size(), context());
    }
}

void checkSent(const std::string& sent)
{
    std::size_t digits = 0;
    unsigned value = 0;
    for (const char c : sent) {
        if (c >= '0' && c <= '9') {
            FUZZ_CHECK(!(digits == 1 && value == 0), fuzz::shown(sent));  // no leading zero
            value = value * 10 + static_cast<unsigned>(c - '0');
            ++digits;
            FUZZ_CHECK(digits <= 3 && value <= 255, fuzz::shown(sent));
            continue;
        }
        FUZZ_CHECK(c == static_cast<char>(BoardModel::kEndOfNumber) && digits > 0, fuzz::shown(sent));
        digits = 0;
        value = 0;
    }
    FUZZ_CHECK(digits == 0, fuzz::shown(sent));
}

void checkHalt(const BoardModel& model, Halt halt)
{
    const auto context = [&] { return std::string(haltName(halt)) + ": " + describe(model); };
    switch (halt) {
    case Halt::Idle:
        FUZZ_CHECK(model.status() == BoardStatus::Idle || model.status() == BoardStatus::Receiving, context());
        break;
    case Halt::Waiting:
        FUZZ_CHECK(model.status() == BoardStatus::Waiting, context());
        break;
    case Halt::Ended:
        FUZZ_CHECK(model.status() == BoardStatus::Ended, context());
        break;
    case Halt::Stopped:
        FUZZ_CHECK(model.status() == BoardStatus::Stopped, context());
        break;
    case Halt::StepLimit:
    case Halt::TimeLimit:
    case Halt::Breakpoint:
        FUZZ_CHECK(model.status() == BoardStatus::Running, context());
        FUZZ_CHECK(model.state().address < model.program().size() || halt != Halt::Breakpoint, context());
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    BoardModel model;
    while (!in.empty()) {
        const BoardState before = model.state();
        switch (in.byte() % 12) {
        case 0:
            model.receive(in.bytes(64));
            break;
        case 1:
            model.lineQuiet();
            break;
        case 2: {
            const std::size_t n = in.byte();
            const Destination destination = n & 0x80U ? Destination::Eeprom : Destination::Run;
            std::vector<std::uint16_t> words;
            for (std::size_t i = 0; i < n % kMaxWords; ++i) {
                std::size_t opcode = in.byte();
                if (opcode < 0xC0)
                    opcode %= 0x4B;
                const std::size_t operand = in.byte() % (n % kMaxWords + 2);
                words.push_back(static_cast<std::uint16_t>(opcode << 8U | operand));
            }
            DownloadPlan plan;
            plan.command = static_cast<char>(destination) + numText(static_cast<long long>(words.size()));
            plan.codeWords.assign(words.begin(), words.end());
            model.receive(streamText(plan));
            model.lineQuiet();
            const auto context = [&] { return describe(model); };
            if (destination == Destination::Run) {
                FUZZ_CHECK(model.status() == BoardStatus::Running, context());
                FUZZ_CHECK(std::equal(words.begin(), words.end(), model.program().begin(), model.program().end()),
                           context());
                FUZZ_CHECK(model.state().steps == 0 && model.state().time == 0ns, context());
            } else {
                FUZZ_CHECK(model.status() == BoardStatus::Idle, context());
                FUZZ_CHECK(model.storedProgram() == words, context());
            }
            break;
        }
        case 3: {
            const std::uint64_t steps = in.byte() * 16 + 1;
            const auto wait = static_cast<std::int64_t>(in.byte());
            const SimTime until = wait == 255 ? SimTime::max() : before.time + wait * 1ms;
            const Halt halt = model.run({.steps = steps, .until = until});
            checkHalt(model, halt);
            const BoardState& after = model.state();
            const auto context = [&] { return std::string(haltName(halt)) + ": " + describe(model); };
            FUZZ_CHECK(after.steps >= before.steps && after.steps - before.steps <= steps, context());
            FUZZ_CHECK(halt != Halt::StepLimit || after.steps - before.steps == steps, context());
            FUZZ_CHECK(after.time >= before.time, context());
            const SimTime bound = std::min(until, BoardModel::kClockEnd);
            if (halt == Halt::TimeLimit) {
                FUZZ_CHECK(after.time >= bound, context());
            }
            FUZZ_CHECK(after.time <= std::max(bound, before.time) + BoardModel::kMaxInstructionTime
                                         + 4 * BoardModel::kByteTime,
                       context());
            break;
        }
        case 4: {
            const Halt halt = model.step();
            checkHalt(model, halt);
            const auto context = [&] { return std::string(haltName(halt)) + ": " + describe(model); };
            FUZZ_CHECK(model.state().steps - before.steps <= 1 || halt == Halt::Idle, context());
            FUZZ_CHECK(halt == Halt::Idle || model.state().time >= before.time, context());
            break;
        }
        case 5:
            model.setPins(static_cast<std::uint8_t>(in.byte()));
            for (std::size_t channel = 0; channel < 3; ++channel)
                model.setAnalog(channel, static_cast<std::uint8_t>(in.byte()));
            break;
        case 6:
            model.reset();
            FUZZ_CHECK(model.state().steps == 0 && model.state().time == 0ns && !model.fault(), describe(model));
            break;
        case 7: {
            const std::size_t address = in.byte();
            model.setBreakpoint(address, (in.byte() & 1U) != 0);
            break;
        }
        case 8:
            checkSent(model.takeSent());
            break;
        case 9:
            model.receive(numText(static_cast<long long>(in.byte())) + static_cast<char>(BoardModel::kEndOfNumber));
            break;
        case 10:
            model.refuseAnswer("none left");
            break;
        case 11:
            model.setInstructionTime(static_cast<std::int64_t>(in.byte()) * 4us);
            break;
        }
        checkState(model);
    }
    checkSent(model.takeSent());
    return 0;
}

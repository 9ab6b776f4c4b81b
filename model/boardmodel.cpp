/*
 * Simulates the board from the serial bytes it would get. Each byte from receive goes through
 * take: a download letter restarts the DownloadReceiver, bytes during a download go to that
 * receiver, and other bytes are queued for Input A. A completed download reaches start, which
 * resets the state (keeping the pins and analog inputs) and decodes the code words into m_code
 * once. After that, run and step drive execute. execute interprets the decoded instructions on
 * local copies of the registers and writes them back through finish at every exit. Every fault
 * goes through stop, which sets the status to Stopped and records the fault where fault() can
 * report it.
 */
#include "model/boardmodel.h"

#include <algorithm>
#include <utility>

#include "common/hextext.h"
#include "editor/commandtable.h"

namespace nubric {

namespace {

constexpr std::uint8_t kBlank = ' ';
// Lengths in the units of SimTime's count, as execute uses them: a microsecond is 1000 counts. The
// largest delay, 255 minutes, is far below int64 overflow.
constexpr std::int64_t kMicrosecond = 1'000;
constexpr std::int64_t kMillisecond = 1'000'000;
constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kMinute = 60 * kSecond;
// The largest answer Input A accepts, the most that A's eight bits hold.
constexpr unsigned kMaxAnswer = 255;

std::uint8_t byte(unsigned value)
{
    // Keeps only the low eight bits, which is how every register operation wraps. For example, 256
    // becomes 0 and 0xFFFFFFFE becomes 254.
    return static_cast<std::uint8_t>(value);
}

// The instruction's text as its line shows it, without the blanks around it: "If A>B Goto L".
std::string instructionName(std::uint16_t codeWord)
{
    // The opcode is the code word's high byte; for 0x1203 it is 0x12. An opcode the table does not
    // know is named by the whole word in four hex digits.
    const Command* row = instruction(byte(codeWord >> 8U));
    if (row == nullptr)
        return "code word 0x" + hexText(codeWord, 4);
    std::string_view text = row->lineText;
    // For text that is all blanks, find_first_not_of gives npos, and min keeps remove_prefix
    // within the string's size. On the empty result, find_last_not_of gives npos, and npos + 1
    // wraps to 0, leaving an empty name.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    return std::string(text);
}

// A's decimal digits and the byte that ends a number; the count of bytes.
std::int64_t appendNumber(std::string& out, std::uint8_t value)
{
    const std::size_t before = out.size();
    // Digits are written with no leading zeros. 7 gives "7" and 13, a count of 2; 205 gives "2",
    // "0", "5" and 13, a count of 4. Print multiplies the count by the byte time.
    if (value >= 100)
        out += static_cast<char>('0' + value / 100);
    if (value >= 10)
        out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
    out += static_cast<char>(BoardModel::kEndOfNumber);
    return static_cast<std::int64_t>(out.size() - before);
}

}  // namespace

BoardModel::BoardModel() = default;

void BoardModel::receive(std::string_view bytes)
{
    for (const char c : bytes)
        take(static_cast<std::uint8_t>(c));
}

void BoardModel::take(std::uint8_t byte)
{
    // The two download letters are checked first, so they restart a download even in the middle of
    // another one. They are also never queued as answers. Clearing m_received drops answers meant
    // for the program that ran.
    if (byte == static_cast<std::uint8_t>(Destination::Run) || byte == static_cast<std::uint8_t>(Destination::Eeprom)) {
        // A download stops whatever ran, as a board taking a new program does.
        m_download.begin(static_cast<Destination>(byte));
        m_status = BoardStatus::Receiving;
        m_fault.reset();
        m_received.clear();
        m_read = 0;
        return;
    }
    // While a download is under way, every other byte goes to the receiver. A failed download gets
    // a fault with no address and a word of 0, because no instruction is involved.
    if (m_download.receiving()) {
        switch (m_download.take(byte)) {
        case DownloadReceiver::Progress::Receiving:
            break;
        case DownloadReceiver::Progress::Complete:
            finishDownload();
            break;
        case DownloadReceiver::Progress::Failed:
            m_status = BoardStatus::Stopped;
            m_fault = ModelFault{FaultKind::BadDownload, std::nullopt, 0, m_download.failure()};
            break;
        }
        return;
    }
    // Answers wait for Input A while a program runs; with none running nothing reads them.
    if (m_status == BoardStatus::Running || m_status == BoardStatus::Waiting)
        m_received += static_cast<char>(byte);
}

void BoardModel::lineQuiet()
{
    // Quiet matters only during a download: it is what completes the last code word, whose end no
    // byte marks.
    if (!m_download.receiving())
        return;
    switch (m_download.quiet()) {
    case DownloadReceiver::Progress::Receiving:
        break;
    case DownloadReceiver::Progress::Complete:
        finishDownload();
        break;
    case DownloadReceiver::Progress::Failed:
        m_status = BoardStatus::Stopped;
        m_fault = ModelFault{FaultKind::BadDownload, std::nullopt, 0, m_download.failure()};
        break;
    }
}

std::string BoardModel::takeSent()
{
    // The exchange returns the buffer and empties it in one step, so each byte is handed out once.
    return std::exchange(m_sent, std::string());
}

void BoardModel::finishDownload()
{
    // A Run download starts at once. An EEPROM download is stored, and start({}) clears the state
    // and the decoded code. The status is then set to Idle, overriding the Running that start
    // sets.
    if (m_download.destination() == Destination::Run) {
        start(m_download.codeWords());
        return;
    }
    // Stored for the next reset; until then the board waits, holding nothing of the program that ran.
    m_stored = m_download.codeWords();
    start({});
    m_status = BoardStatus::Idle;
}

void BoardModel::start(std::vector<std::uint16_t> program)
{
    // The program is taken by value and moved in. The fresh state keeps only the pins and analog
    // inputs from the old one.
    m_program = std::move(program);
    BoardState fresh;
    fresh.pins = m_state.pins;
    fresh.analog = m_state.analog;
    m_state = fresh;
    // Every slot is cleared, including the extra one past kMaxInstructions. Any slot at or past
    // the program's end keeps Effect::None, so running off the end reaches None in execute, and
    // stopUnknown reports RunPastEnd. Breakpoints come from m_breakpoints, so they are kept from
    // one download to the next.
    for (std::size_t address = 0; address < m_code.size(); ++address) {
        Decoded& decoded = m_code[address];
        decoded = Decoded{};
        if (address >= m_program.size())
            continue;
        const std::uint16_t word = m_program[address];
        const Command* row = instruction(byte(word >> 8U));
        decoded.effect = row != nullptr ? row->effect : Effect::None;
        decoded.operand = byte(word & 0xFFU);
        decoded.breakpoint = m_breakpoints[address];
    }
    m_status = BoardStatus::Running;
    m_fault.reset();
    m_pastBreakpoint = false;
    m_received.clear();
    m_read = 0;
}

void BoardModel::reset()
{
    // Cancelling first means bytes that follow the reset are not taken as part of an interrupted
    // download.
    m_download.cancel();
    if (m_stored) {
        start(*m_stored);
        return;
    }
    start({});
    m_status = BoardStatus::Idle;
}

Halt BoardModel::run(const RunLimits& limits)
{
    // Only Running or Waiting goes on to execute. Every other status just maps to its halt, which
    // is also what step relies on.
    switch (m_status) {
    case BoardStatus::Idle:
    case BoardStatus::Receiving:
        return Halt::Idle;
    case BoardStatus::Ended:
        return Halt::Ended;
    case BoardStatus::Stopped:
        return Halt::Stopped;
    case BoardStatus::Running:
    case BoardStatus::Waiting:
        break;
    }
    // A Waiting model becomes Running, and execute retries Input A from the start.
    m_status = BoardStatus::Running;
    // Capping the time at kClockEnd keeps now + length in execute short of int64 overflow.
    const SimTime until = std::min(limits.until, kClockEnd);
    // A delay under way is finished first. If it still has not ended by until, nothing else runs
    // in this call.
    if (m_state.delayEnds && continueDelay(until) == Halt::TimeLimit)
        return Halt::TimeLimit;
    // The skip flag is read and cleared at once, then set again only if this run stopped at a
    // breakpoint. For example, if a run halts at a breakpoint on address 5, the next run executes
    // address 5 and goes on from there.
    const Halt halt = execute(limits.steps, until, std::exchange(m_pastBreakpoint, false));
    m_pastBreakpoint = halt == Halt::Breakpoint;
    return halt;
}

Halt BoardModel::step()
{
    // Outside Running and Waiting, run() does nothing but return the halt for the status.
    if (m_status != BoardStatus::Running && m_status != BoardStatus::Waiting)
        return run();
    // Where a step leaves the model, a run goes on from, past a breakpoint there.
    m_pastBreakpoint = true;
    // A delay under way ends at once by moving the clock to its end, and that counts as the whole
    // step.
    if (m_state.delayEnds) {
        m_state.time = *m_state.delayEnds;
        m_state.delayEnds.reset();
        return Halt::StepLimit;
    }
    m_status = BoardStatus::Running;
    // This is one instruction, with no time limit and past any breakpoint at pc. Afterwards the
    // skip flag stays set only if the instruction ran (StepLimit).
    const Halt halt = execute(1, kClockEnd, true);
    m_pastBreakpoint = halt == Halt::StepLimit;
    return halt;
}

Halt BoardModel::continueDelay(SimTime until)
{
    // Needs delayEnds to be set. If the delay ends within until, the clock moves to its end and
    // StepLimit tells run to go on. Otherwise the clock moves to until but never backwards; for
    // example, a delay ending at 50 with until at 30 leaves the clock at 30.
    if (*m_state.delayEnds <= until) {
        m_state.time = *m_state.delayEnds;
        m_state.delayEnds.reset();
        return Halt::StepLimit;
    }
    m_state.time = std::max(m_state.time, until);
    return Halt::TimeLimit;
}

Halt BoardModel::execute(std::uint64_t steps, SimTime until, bool pastBreakpoint)
{
    BoardState& s = m_state;
    // The registers the loop works on stay in locals: the data memory's bytes
    // could alias any member the compiler would otherwise reload.
    std::uint8_t a = s.a;
    std::uint8_t b = s.b;
    std::uint8_t c = s.c;
    std::uint8_t d = s.d;
    std::size_t pc = s.address;
    std::int64_t now = s.time.count();
    const std::int64_t end = until.count();
    const std::int64_t tick = m_instructionTime.count();
    const std::size_t count = m_program.size();
    const Decoded* const code = m_code.data();
    std::uint64_t left = steps;
    bool skipBreakpoint = pastBreakpoint;
    std::size_t at = pc;

    // Every exit must pass through finish, or the local registers are lost. steps - left counts
    // only the instructions that ran.
    const auto finish = [&](Halt halt) {
        s.a = a;
        s.b = b;
        s.c = c;
        s.d = d;
        s.address = pc;
        s.time = SimTime(now);
        s.steps += steps - left;
        return halt;
    };
    // The instruction that stops the model did not run: the model stands at it.
    const auto stopAt = [&](FaultKind kind, std::string reason) {
        pc = at;
        ++left;
        now -= tick;
        finish(Halt::Stopped);
        return stop(kind, at, std::move(reason));
    };
    const auto pastEnd = [&](std::uint8_t target) {
        return instructionName(m_program[at]) + " leads to address " + std::to_string(target)
             + ", past the last instruction (address " + std::to_string(count - 1)
             + "): what the board runs there is unknown";
    };
    // A delay the run's time cuts short goes on in the next run.
    const auto wait = [&](std::int64_t length) {
        const std::int64_t ends = now + length;
        if (ends <= end) {
            now = ends;
            return false;
        }
        s.delayEnds = SimTime(ends);
        now = end;
        return true;
    };

    // The checks come in a fixed order: the step limit, then the time limit, then the breakpoint.
    // Only after all three do pc, the step count and the clock move, and only then does the effect
    // run.
    for (;;) {
        if (left == 0)
            return finish(Halt::StepLimit);
        if (now >= end)
            return finish(Halt::TimeLimit);
        // pc can equal the program's size, because a jump is checked against the size and Return
        // comes back to at most one past a Gosub. That slot holds None, so running there stops.
        const Decoded in = code[pc];
        if (in.breakpoint && !skipBreakpoint)
            return finish(Halt::Breakpoint);
        skipBreakpoint = false;
        at = pc;
        ++pc;
        --left;
        now += tick;
        switch (in.effect) {
        case Effect::None:
            // This is the same undo as stopAt. stopUnknown then tells running past the end apart
            // from an opcode the table does not know.
            pc = at;
            ++left;
            now -= tick;
            finish(Halt::Stopped);
            return stopUnknown(at);
        case Effect::LoadA:
            a = in.operand;
            break;
        case Effect::LoadB:
            b = in.operand;
            break;
        case Effect::LoadC:
            c = in.operand;
            break;
        case Effect::LoadD:
            d = in.operand;
            break;
        case Effect::LoadPout:
            s.pout = in.operand;
            break;
        case Effect::LoadPdir:
            s.pdir = in.operand;
            break;
        case Effect::LoadPullup:
            s.pullup = in.operand;
            break;
        case Effect::LoadPulldown:
            s.pulldown = in.operand;
            break;
        case Effect::LoadPwm1:
            s.pwm1 = in.operand;
            break;
        case Effect::LoadPwm2:
            s.pwm2 = in.operand;
            break;
        case Effect::AndNumber:
            a = byte(a & in.operand);
            break;
        case Effect::OrNumber:
            a = byte(a | in.operand);
            break;
        case Effect::WaitMicroseconds:
            if (wait(in.operand * kMicrosecond))
                return finish(Halt::TimeLimit);
            break;
        case Effect::WaitMilliseconds:
            if (wait(in.operand * kMillisecond))
                return finish(Halt::TimeLimit);
            break;
        case Effect::WaitSeconds:
            if (wait(in.operand * kSecond))
                return finish(Halt::TimeLimit);
            break;
        case Effect::WaitMinutes:
            if (wait(in.operand * kMinute))
                return finish(Halt::TimeLimit);
            break;
        case Effect::Jump:
            // Each jump checks its target against the program's size before pc changes. A
            // conditional jump checks only when it is taken.
            if (in.operand >= count)
                return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
            pc = in.operand;
            break;
        case Effect::Call:
            if (in.operand >= count)
                return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
            // The depth check comes after the target check and before the push, so a full stack is
            // never written past.
            if (s.depth == kReturnStackDepth)
                return stopAt(FaultKind::ReturnStackFull,
                              "Gosub L with " + std::to_string(kReturnStackDepth)
                                  + " return addresses kept already: the return stack is full (a Gosub that "
                                    "never comes back by Return?)");
            // The address pushed is pc, already set to the instruction after Gosub.
            s.returnStack[s.depth++] = static_cast<std::uint16_t>(pc);
            pc = in.operand;
            break;
        case Effect::JumpIfEqual:
            if (a == b) {
                if (in.operand >= count)
                    return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
                pc = in.operand;
            }
            break;
        case Effect::JumpIfGreater:
            if (a > b) {
                if (in.operand >= count)
                    return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
                pc = in.operand;
            }
            break;
        case Effect::JumpIfLess:
            if (a < b) {
                if (in.operand >= count)
                    return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
                pc = in.operand;
            }
            break;
        case Effect::CountDownC:
            // The register is decremented first and the jump is taken while it is not zero. With C
            // = 1 the loop falls through; with C = 0 it wraps to 255 and jumps, so the loop runs
            // 256 times.
            c = byte(c - 1U);
            if (c != 0) {
                if (in.operand >= count)
                    return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
                pc = in.operand;
            }
            break;
        case Effect::CountDownD:
            d = byte(d - 1U);
            if (d != 0) {
                if (in.operand >= count)
                    return stopAt(FaultKind::JumpPastEnd, pastEnd(in.operand));
                pc = in.operand;
            }
            break;
        case Effect::Increment:
            a = byte(a + 1U);
            break;
        case Effect::Decrement:
            a = byte(a - 1U);
            break;
        case Effect::Add:
            a = byte(a + b);
            break;
        case Effect::Subtract:
            // The unsigned difference wraps and byte keeps the low eight bits: 3 - 5 gives 254.
            a = byte(static_cast<unsigned>(a) - b);
            break;
        case Effect::Multiply:
            a = byte(static_cast<unsigned>(a) * b);
            break;
        case Effect::Divide:
            // B is checked before dividing. The division is integer division, so 7 / 2 gives 3.
            if (b == 0)
                return stopAt(FaultKind::DivideByZero,
                              "A = A / B with B = 0: what the board does then is unknown");
            a = byte(a / b);
            break;
        case Effect::AndB:
            a = byte(a & b);
            break;
        case Effect::OrB:
            a = byte(a | b);
            break;
        case Effect::XorB:
            a = byte(a ^ b);
            break;
        case Effect::ShiftLeft:
            a = byte(static_cast<unsigned>(a) << 1U);
            break;
        case Effect::ShiftRight:
            a = byte(a >> 1U);
            break;
        case Effect::Invert:
            a = byte(~static_cast<unsigned>(a));
            break;
        case Effect::CopyAToB:
            b = a;
            break;
        case Effect::CopyBToA:
            a = b;
            break;
        case Effect::CopyAToC:
            c = a;
            break;
        case Effect::CopyCToA:
            a = c;
            break;
        case Effect::CopyAToD:
            d = a;
            break;
        case Effect::CopyDToA:
            a = d;
            break;
        case Effect::ReadMemory:
            // B serves as the address and then steps on, wrapping from 255 to 0, so repeated reads
            // walk through memory.
            a = s.memory[b];
            b = byte(b + 1U);
            break;
        case Effect::WriteMemory:
            s.memory[b] = a;
            b = byte(b + 1U);
            break;
        case Effect::ReadAd0:
            a = s.analog[0];
            break;
        case Effect::ReadAd1:
            a = s.analog[1];
            break;
        case Effect::ReadAd2:
            a = s.analog[2];
            break;
        case Effect::ReadPins:
            a = s.pinLevels();
            break;
        case Effect::ReadPin0:
            // Only bit 0 of the pin levels is kept, so A becomes 0 or 1.
            a = byte(s.pinLevels() & 1U);
            break;
        case Effect::Input: {
            std::string refusal;
            // A partial answer returns the model to Input A with nothing used up, so the
            // instruction runs again whole. A refused answer stops the model at Input A.
            switch (takeAnswer(a, refusal)) {
            case Answer::Taken:
                break;
            case Answer::Incomplete:
                // Input A runs again, whole, once the answer is there.
                pc = at;
                ++left;
                now -= tick;
                m_status = BoardStatus::Waiting;
                return finish(Halt::Waiting);
            case Answer::Refused:
                return stopAt(FaultKind::BadAnswer, std::move(refusal));
            }
            break;
        }
        case Effect::Print:
            // The Print instruction's time is its tick plus the time of each byte sent. For A =
            // 42, that is three bytes: two digits and byte 13.
            now += appendNumber(m_sent, a) * kByteTime.count();
            break;
        case Effect::CopyAToPwm1:
            s.pwm1 = a;
            break;
        case Effect::CopyAToPwm2:
            s.pwm2 = a;
            break;
        case Effect::CopyAToPout:
            s.pout = a;
            break;
        case Effect::Return:
            if (s.depth == 0)
                return stopAt(FaultKind::ReturnWithoutGosub, "Return with no Gosub to come back to");
            pc = s.returnStack[--s.depth];
            break;
        // pc stays at End and the step counts. The status becomes Ended, so later runs do nothing
        // until a download or reset.
        case Effect::End:
            pc = at;
            m_status = BoardStatus::Ended;
            return finish(Halt::Ended);
        case Effect::Nothing:
            break;
        }
    }
}

BoardModel::Answer BoardModel::takeAnswer(std::uint8_t& value, std::string& refusal)
{
    // An answer is whole once its byte 13 is there: blanks, digits, 13.
    std::size_t i = m_read;
    while (i < m_received.size() && static_cast<std::uint8_t>(m_received[i]) == kBlank)
        ++i;
    unsigned number = 0;
    std::size_t digits = 0;
    for (; i < m_received.size(); ++i) {
        const auto next = static_cast<std::uint8_t>(m_received[i]);
        if (next >= '0' && next <= '9') {
            number = number * 10 + static_cast<unsigned>(next - '0');
            ++digits;
            // The check runs after each digit, so "256" is refused at its third digit. Leading
            // zeros are accepted: "0255" gives 255.
            if (number > kMaxAnswer) {
                refusal = "Input A got an answer above " + std::to_string(kMaxAnswer) + ", more than A holds";
                return Answer::Refused;
            }
            continue;
        }
        if (next == kEndOfNumber && digits > 0)
            break;
        // Any byte other than a digit refuses the answer, even before 13 comes. A blank after the
        // digits is refused too. A refusal leaves m_read where it was.
        refusal = next == kEndOfNumber
                    ? std::string("Input A got an answer without digits")
                    : "Input A got " + receivedByteText(next) + " where a blank, a digit or byte 13 belongs";
        return Answer::Refused;
    }
    // Reaching the end with no 13 means the answer is not complete yet.
    if (i == m_received.size())
        return Answer::Incomplete;
    value = byte(number);
    m_read = i + 1;
    // Once every queued byte has been used, the buffer is emptied so it does not keep growing.
    if (m_read == m_received.size()) {
        m_received.clear();
        m_read = 0;
    }
    return Answer::Taken;
}

void BoardModel::refuseAnswer(std::string_view why)
{
    if (m_status != BoardStatus::Waiting)
        return;
    // Used only while Waiting, where finish left the address at Input A.
    stop(FaultKind::NoAnswer, m_state.address, "Input A got no answer: " + std::string(why));
}

Halt BoardModel::stop(FaultKind kind, std::size_t address, std::string reason)
{
    m_status = BoardStatus::Stopped;
    // An address past the program has no code word, so the fault records 0.
    const std::uint16_t word = address < m_program.size() ? m_program[address] : 0;
    m_fault = ModelFault{kind, address, word, std::move(reason)};
    return Halt::Stopped;
}

Halt BoardModel::stopUnknown(std::size_t address)
{
    // An address at or past the program's size means the run went off the end. An empty program
    // gets its own message.
    if (address >= m_program.size())
        return stop(FaultKind::RunPastEnd, address,
                    m_program.empty() ? std::string("the program holds no instruction: what the board runs then is "
                                                    "unknown")
                                      : "the program ran past its last instruction (address "
                                            + std::to_string(m_program.size() - 1)
                                            + ") without End: what the board runs there is unknown");
    const std::uint16_t word = m_program[address];
    return stop(FaultKind::UnknownOpcode, address,
                "code word 0x" + hexText(word, 4) + ": opcode 0x" + hexText(word >> 8U, 2)
                    + " is no instruction the board knows");
}

void BoardModel::setBreakpoint(std::size_t address, bool on)
{
    // Addresses beyond the bitset are ignored. The bitset keeps the setting for later downloads,
    // and a slot within the running program is updated at once.
    if (address >= kMaxInstructions)
        return;
    m_breakpoints[address] = on;
    if (address < m_program.size())
        m_code[address].breakpoint = on;
}

void BoardModel::setAnalog(std::size_t channel, std::uint8_t value)
{
    // A channel past the array is ignored.
    if (channel < m_state.analog.size())
        m_state.analog[channel] = value;
}

void BoardModel::setInstructionTime(SimTime time)
{
    // Values out of range are clamped, so setting 0 gives kMinInstructionTime.
    m_instructionTime = std::clamp(time, kMinInstructionTime, kMaxInstructionTime);
}

std::string_view statusName(BoardStatus status)
{
    switch (status) {
    case BoardStatus::Idle:
        return "idle";
    case BoardStatus::Receiving:
        return "receiving";
    case BoardStatus::Running:
        return "running";
    case BoardStatus::Waiting:
        return "waiting";
    case BoardStatus::Ended:
        return "ended";
    case BoardStatus::Stopped:
        return "stopped";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

std::string_view haltName(Halt halt)
{
    switch (halt) {
    case Halt::Idle:
        return "idle";
    case Halt::Waiting:
        return "waiting";
    case Halt::Ended:
        return "end";
    case Halt::Stopped:
        return "stopped";
    case Halt::StepLimit:
        return "stepLimit";
    case Halt::TimeLimit:
        return "timeLimit";
    case Halt::Breakpoint:
        return "breakpoint";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

}  // namespace nubric

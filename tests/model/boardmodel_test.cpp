// The board model: every instruction's effect, every place it stops, the
// bytes it takes and sends, and how a caller drives it.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "common/numtext.h"
#include "editor/commandtable.h"
#include "model/boardmodel.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

using Words = std::vector<std::uint16_t>;

// Packs an instruction into one code word, the opcode in the high byte and the operand in the low
// byte. An opcode of 0x50 with operand 0x12 gives 0x5012, the form the stop cases below expect in
// their reasons.
std::uint16_t word(Op op, std::uint8_t operand = 0)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(op) << 8U | operand);
}

// The bytes the tool sends for these code words, as planDownload plans them.
std::string stream(Destination destination, const Words& words)
{
    DownloadPlan plan;
    // The command is the destination's letter followed by the word count as numText writes it.
    // streamText then puts the code words after it, which is the whole stream a download sends.
    plan.command = static_cast<char>(destination) + numText(static_cast<long long>(words.size()));
    plan.codeWords.assign(words.begin(), words.end());
    return streamText(plan);
}

void send(BoardModel& model, const Words& words, Destination destination = Destination::Run)
{
    // lineQuiet marks the end of the stream. Without it the model cannot know the last code word
    // is complete and stays Receiving; the download test near the end of this file shows this.
    model.receive(stream(destination, words));
    model.lineQuiet();
}

SimTime instructions(std::uint64_t count)
{
    // Expected times below are built from this: a run of n instructions takes n times the default
    // instruction time, before any delay or byte time is added.
    return static_cast<std::int64_t>(count) * BoardModel::kDefaultInstructionTime;
}

// Where the table's program ends: every instruction runs at address 9, in a
// subroutine, with the registers and ports loaded before it.
enum class Ends : std::size_t { Returned = 7, Taken = 8, Itself = 9, FallThrough = 10 };
// Jumps under test aim at address 8, the second End, so a taken jump ends there. A jump not taken
// falls through to the End at 10. A Return goes back to the End at 7 after the Gosub. Op::End
// itself stops at 9.
constexpr std::uint8_t kTaken = 8;

// Describes one instruction to test: what is loaded before it, what the board feeds it, and what
// must hold once the program ends.
struct InstructionCase {
    const char* name;
    Op op;
    std::uint8_t operand = 0;
    // a to pdir are loaded by the program's own Set instructions. pins comes from the model's
    // switches and is not loaded by the program.
    std::uint8_t a = 0, b = 0, c = 0, d = 0, pout = 0, pdir = 0, pins = 0;
    std::array<std::uint8_t, 3> analog{};
    const char* answer = "";  // received before the run
    // Unchanged unless given.
    std::optional<std::uint8_t> wantA{}, wantB{}, wantC{}, wantD{}, wantPout{}, wantPdir{};
    // These have no load step, so a fresh model holds 0 in each, and 0 is the default expectation.
    std::uint8_t wantPullup = 0, wantPulldown = 0, wantPwm1 = 0, wantPwm2 = 0;
    // At most one memory cell is written. Every other cell must still be 0 at the end.
    std::optional<std::pair<std::size_t, std::uint8_t>> wantMemory{};
    Ends ends = Ends::FallThrough;
    // This is the return stack depth at the end. It is 1 because the instruction runs inside the
    // Gosub at address 6 and the program ends without returning.
    std::size_t depth = 1;
    const char* sent = "";
    SimTime extra{};  // on top of the instructions' own time
};

// Addresses 0 to 5 load A, B, C, D, Pout and Pdir. Address 6 calls 9, address 9 holds the
// instruction under test, and addresses 7, 8 and 10 are End.
Words instructionProgram(const InstructionCase& c)
{
    return {word(Op::SetA, c.a),       word(Op::SetB, c.b),         word(Op::SetC, c.c),
            word(Op::SetD, c.d),       word(Op::SetPout, c.pout),   word(Op::SetPdir, c.pdir),
            word(Op::Gosub, 9),        word(Op::End),               word(Op::End),
            word(c.op, c.operand),     word(Op::End)};
}

// Designated initializers must follow the field order of InstructionCase. Wrapping follows byte
// arithmetic. For example, 200 + 100 = 300 leaves 44, 20 * 20 = 400 leaves 144, and 3 - 5 leaves
// 254. For Pin with Pdir 0xF0, the high nibble comes from Pout 0xA0 and the low nibble from the
// switches 0x5F, giving 0xAF. Print of 255 sends four bytes, so it adds four byte times.
const InstructionCase kInstructionCases[] = {
    {.name = "A = ", .op = Op::SetA, .operand = 42, .wantA = 42},
    {.name = "B = ", .op = Op::SetB, .operand = 42, .wantB = 42},
    {.name = "C = ", .op = Op::SetC, .operand = 42, .wantC = 42},
    {.name = "D = ", .op = Op::SetD, .operand = 42, .wantD = 42},
    {.name = "Pout = ", .op = Op::SetPout, .operand = 0x5A, .wantPout = 0x5A},
    {.name = "Pdir = ", .op = Op::SetPdir, .operand = 0xF0, .wantPdir = 0xF0},
    {.name = "Pullup = ", .op = Op::SetPullup, .operand = 0x0F, .wantPullup = 0x0F},
    {.name = "Pulldown = ", .op = Op::SetPulldown, .operand = 0xF0, .wantPulldown = 0xF0},
    {.name = "PWM1 = ", .op = Op::SetPwm1, .operand = 200, .wantPwm1 = 200},
    {.name = "PWM2 = ", .op = Op::SetPwm2, .operand = 7, .wantPwm2 = 7},
    {.name = "A = A And n", .op = Op::AndValue, .operand = 0x0F, .a = 0xCA, .wantA = 0x0A},
    {.name = "A = A OR n", .op = Op::OrValue, .operand = 0x05, .a = 0xA0, .wantA = 0xA5},
    {.name = "Delay us", .op = Op::DelayMicroseconds, .operand = 100, .extra = 100us},
    {.name = "Delay us = 0 waits no longer than the instruction", .op = Op::DelayMicroseconds, .operand = 0},
    {.name = "Delay ms", .op = Op::DelayMilliseconds, .operand = 250, .extra = 250ms},
    {.name = "Delay s", .op = Op::DelaySeconds, .operand = 3, .extra = 3s},
    {.name = "Delay min", .op = Op::DelayMinutes, .operand = 255, .extra = 255min},
    {.name = "Goto", .op = Op::Goto, .operand = kTaken, .ends = Ends::Taken},
    {.name = "Gosub keeps the address after it", .op = Op::Gosub, .operand = kTaken, .ends = Ends::Taken, .depth = 2},
    {.name = "If A=B, equal", .op = Op::IfEqualGoto, .operand = kTaken, .a = 5, .b = 5, .ends = Ends::Taken},
    {.name = "If A=B, not equal", .op = Op::IfEqualGoto, .operand = kTaken, .a = 5, .b = 6},
    {.name = "If A>B, greater", .op = Op::IfGreaterGoto, .operand = kTaken, .a = 200, .b = 100, .ends = Ends::Taken},
    {.name = "If A>B, unsigned", .op = Op::IfGreaterGoto, .operand = kTaken, .a = 255, .b = 1, .ends = Ends::Taken},
    {.name = "If A>B, equal", .op = Op::IfGreaterGoto, .operand = kTaken, .a = 7, .b = 7},
    {.name = "If A<B, less", .op = Op::IfLessGoto, .operand = kTaken, .a = 1, .b = 255, .ends = Ends::Taken},
    {.name = "If A<B, greater", .op = Op::IfLessGoto, .operand = kTaken, .a = 128, .b = 127},
    {.name = "C*Goto counts down and jumps", .op = Op::CGoto, .operand = kTaken, .c = 3, .wantC = 2,
     .ends = Ends::Taken},
    {.name = "C*Goto at 1 reaches 0 and goes on", .op = Op::CGoto, .operand = kTaken, .c = 1, .wantC = 0},
    {.name = "C*Goto at 0 wraps to 255 and jumps", .op = Op::CGoto, .operand = kTaken, .c = 0, .wantC = 255,
     .ends = Ends::Taken},
    {.name = "D*Goto counts down and jumps", .op = Op::DGoto, .operand = kTaken, .d = 2, .wantD = 1,
     .ends = Ends::Taken},
    {.name = "D*Goto at 1 reaches 0 and goes on", .op = Op::DGoto, .operand = kTaken, .d = 1, .wantD = 0},
    {.name = "A = A + 1", .op = Op::Increment, .a = 41, .wantA = 42},
    {.name = "A = A + 1 wraps", .op = Op::Increment, .a = 255, .wantA = 0},
    {.name = "A = A - 1", .op = Op::Decrement, .a = 42, .wantA = 41},
    {.name = "A = A - 1 wraps", .op = Op::Decrement, .a = 0, .wantA = 255},
    {.name = "A = A + B", .op = Op::Add, .a = 2, .b = 3, .wantA = 5},
    {.name = "A = A + B wraps", .op = Op::Add, .a = 200, .b = 100, .wantA = 44},
    {.name = "A = A - B", .op = Op::Subtract, .a = 9, .b = 4, .wantA = 5},
    {.name = "A = A - B below 0 wraps", .op = Op::Subtract, .a = 3, .b = 5, .wantA = 254},
    {.name = "A = A * B", .op = Op::Multiply, .a = 6, .b = 7, .wantA = 42},
    {.name = "A = A * B keeps the low byte", .op = Op::Multiply, .a = 20, .b = 20, .wantA = 144},
    {.name = "A = A / B drops the remainder", .op = Op::Divide, .a = 7, .b = 2, .wantA = 3},
    {.name = "A = A / B", .op = Op::Divide, .a = 255, .b = 255, .wantA = 1},
    {.name = "A = A AND B", .op = Op::And, .a = 0xCA, .b = 0x0F, .wantA = 0x0A},
    {.name = "A = A OR B", .op = Op::Or, .a = 0xA0, .b = 0x05, .wantA = 0xA5},
    {.name = "A = A XOR B", .op = Op::Xor, .a = 0xFF, .b = 0x0F, .wantA = 0xF0},
    {.name = "A = A Shl 1 loses the left bit", .op = Op::ShiftLeft, .a = 0x81, .wantA = 0x02},
    {.name = "A = A Shr 1 loses the right bit", .op = Op::ShiftRight, .a = 0x81, .wantA = 0x40},
    {.name = "A = NOT A", .op = Op::Not, .a = 0x0F, .wantA = 0xF0},
    {.name = "B = A", .op = Op::BFromA, .a = 9, .wantB = 9},
    {.name = "A = B", .op = Op::AFromB, .b = 9, .wantA = 9},
    {.name = "C = A", .op = Op::CFromA, .a = 9, .wantC = 9},
    {.name = "A = C", .op = Op::AFromC, .c = 9, .wantA = 9},
    {.name = "D = A", .op = Op::DFromA, .a = 9, .wantD = 9},
    {.name = "A = D", .op = Op::AFromD, .d = 9, .wantA = 9},
    {.name = "A = [B+]", .op = Op::AFromMemory, .a = 9, .b = 7, .wantA = 0, .wantB = 8},
    {.name = "[B+] = A", .op = Op::MemoryFromA, .a = 42, .b = 7, .wantB = 8, .wantMemory = {{7, 42}}},
    {.name = "[B+] = A at 255 wraps B to 0", .op = Op::MemoryFromA, .a = 42, .b = 255, .wantB = 0,
     .wantMemory = {{255, 42}}},
    {.name = "A = AD0", .op = Op::AFromAd0, .analog = {10, 20, 30}, .wantA = 10},
    {.name = "A = AD1", .op = Op::AFromAd1, .analog = {10, 20, 30}, .wantA = 20},
    {.name = "A = AD2", .op = Op::AFromAd2, .analog = {10, 20, 30}, .wantA = 30},
    {.name = "A = Pin reads the switches", .op = Op::AFromPin, .pins = 0xA5, .wantA = 0xA5},
    {.name = "A = Pin reads outputs as Pout drives them", .op = Op::AFromPin, .pout = 0xA0, .pdir = 0xF0,
     .pins = 0x5F, .wantA = 0xAF},
    {.name = "A = Pin0, high", .op = Op::AFromPin0, .pins = 0x01, .wantA = 1},
    {.name = "A = Pin0, low", .op = Op::AFromPin0, .pins = 0xFE, .wantA = 0},
    {.name = "A = Pin0 of an output", .op = Op::AFromPin0, .pout = 0x01, .pdir = 0x01, .wantA = 1},
    {.name = "Input A", .op = Op::Input, .a = 9, .answer = " 42\r", .wantA = 42},
    {.name = "Input A without the blank", .op = Op::Input, .answer = "7\r", .wantA = 7},
    {.name = "Input A of 255", .op = Op::Input, .answer = "  255\r", .wantA = 255},
    {.name = "Print A", .op = Op::Print, .a = 7, .sent = "7\r", .extra = 2 * BoardModel::kByteTime},
    {.name = "Print A of 0", .op = Op::Print, .a = 0, .sent = "0\r", .extra = 2 * BoardModel::kByteTime},
    {.name = "Print A of 255", .op = Op::Print, .a = 255, .sent = "255\r", .extra = 4 * BoardModel::kByteTime},
    {.name = "PWM1 = A", .op = Op::Pwm1FromA, .a = 9, .wantPwm1 = 9},
    {.name = "PWM2 = A", .op = Op::Pwm2FromA, .a = 9, .wantPwm2 = 9},
    {.name = "Pout = A", .op = Op::PoutFromA, .a = 0x3C, .wantPout = 0x3C},
    {.name = "Return", .op = Op::Return, .ends = Ends::Returned, .depth = 0},
    {.name = "End", .op = Op::End, .ends = Ends::Itself},
    {.name = "Nop", .op = Op::Nop},
};

// Every case gets a fresh model, so nothing carries over between rows.
TEST(BoardModel, EveryInstructionDoesWhatItsEffectSays)
{
    for (const InstructionCase& c : kInstructionCases) {
        SCOPED_TRACE(c.name);
        BoardModel model;
        // Switches and analog inputs are set on the model, not by the program, before the
        // download.
        model.setPins(c.pins);
        for (std::size_t channel = 0; channel < c.analog.size(); ++channel)
            model.setAnalog(channel, c.analog[channel]);
        send(model, instructionProgram(c));
        // The answer arrives after the download and before the run, so Input A finds it already
        // queued.
        model.receive(c.answer);
        // On failure the fault's reason is printed, which shows where and why the run stopped.
        ASSERT_EQ(model.run(), Halt::Ended) << (model.fault() ? model.fault()->reason : "");

        const BoardState& s = model.state();
        EXPECT_EQ(s.a, c.wantA.value_or(c.a));
        EXPECT_EQ(s.b, c.wantB.value_or(c.b));
        EXPECT_EQ(s.c, c.wantC.value_or(c.c));
        EXPECT_EQ(s.d, c.wantD.value_or(c.d));
        EXPECT_EQ(s.pout, c.wantPout.value_or(c.pout));
        EXPECT_EQ(s.pdir, c.wantPdir.value_or(c.pdir));
        EXPECT_EQ(s.pullup, c.wantPullup);
        EXPECT_EQ(s.pulldown, c.wantPulldown);
        EXPECT_EQ(s.pwm1, c.wantPwm1);
        EXPECT_EQ(s.pwm2, c.wantPwm2);
        // All memory is scanned, which also proves that no other cell was written.
        for (std::size_t i = 0; i < s.memory.size(); ++i) {
            const bool written = c.wantMemory && c.wantMemory->first == i;
            EXPECT_EQ(s.memory[i], written ? c.wantMemory->second : 0) << i;
        }
        // The model stands at the End that stopped it, so the final address tells which way
        // control went.
        EXPECT_EQ(s.address, static_cast<std::size_t>(c.ends));
        EXPECT_EQ(s.depth, c.depth);
        EXPECT_EQ(model.takeSent(), c.sent);
        // End counts as a step. Six loads, the Gosub, the instruction and one End make 9. When the
        // instruction is End itself, there is one fewer.
        const std::uint64_t steps = c.ends == Ends::Itself ? 8 : 9;
        EXPECT_EQ(s.steps, steps);
        // Delays add their own length. Print adds one byte time per byte sent, counting the byte
        // 13.
        EXPECT_EQ(s.time, instructions(steps) + c.extra);
        EXPECT_EQ(model.status(), BoardStatus::Ended);
    }
}

// Each instruction row of the command table needs at least one case above. Adding an instruction
// to the table without a case here fails this test.
TEST(BoardModel, EveryInstructionOfTheTableHasARowAbove)
{
    std::set<Op> covered;
    for (const InstructionCase& c : kInstructionCases)
        covered.insert(c.op);
    for (const Command& row : commandTable()) {
        if (row.isInstruction()) {
            EXPECT_TRUE(covered.contains(row.op)) << row.caption;
        }
    }
}

// Describes a program that must stop with a given fault, at a given address, with a given reason.
struct StopCase {
    const char* name;
    Words program;
    const char* answer;
    FaultKind kind;
    std::size_t address;
    const char* reason;
    // The steps already run when the stop happens. The instruction that faulted is not among them.
    std::uint64_t steps;  // run before the stop: the instruction that stops does not count
};

TEST(BoardModel, StopsWhereTheBoardsBehaviourIsUnknownAndSaysWhereAndWhy)
{
    // Gosub 0 calls itself for ever. Sixteen calls succeed and count as steps, and the 17th faults
    // at address 0.
    Words deepCalls{word(Op::Gosub, 0)};
    // Reasons are matched as substrings, so some rows give only part of the message. A and B start
    // at 0, so the If A=B row takes its jump to address 2, one past a two-word program.
    const StopCase cases[] = {
        {"a division by 0", {word(Op::SetA, 7), word(Op::Divide), word(Op::End)}, "", FaultKind::DivideByZero, 1,
         "A = A / B with B = 0: what the board does then is unknown", 1},
        {"Return with nothing to return to", {word(Op::Return)}, "", FaultKind::ReturnWithoutGosub, 0,
         "Return with no Gosub to come back to", 0},
        {"a 17th Gosub", deepCalls, "", FaultKind::ReturnStackFull, 0,
         "Gosub L with 16 return addresses kept already", 16},
        {"a jump past the end", {word(Op::SetA, 1), word(Op::Goto, 5), word(Op::End)}, "", FaultKind::JumpPastEnd, 1,
         "Goto L leads to address 5, past the last instruction (address 2): what the board runs there is unknown",
         1},
        {"a jump taken to the address just past the end", {word(Op::IfEqualGoto, 2), word(Op::End)}, "",
         FaultKind::JumpPastEnd, 0, "If A=B Goto L leads to address 2", 0},
        {"a Gosub past the end", {word(Op::Gosub, 1)}, "", FaultKind::JumpPastEnd, 0, "Gosub L leads to address 1",
         0},
        {"a run past the last instruction", {word(Op::SetA, 1), word(Op::Nop)}, "", FaultKind::RunPastEnd, 2,
         "the program ran past its last instruction (address 1) without End", 2},
        {"a program without instructions", {}, "", FaultKind::RunPastEnd, 0, "the program holds no instruction",
         0},
        {"an opcode the table does not know", {word(Op::SetA, 1), 0x5012}, "", FaultKind::UnknownOpcode, 1,
         "code word 0x5012: opcode 0x50 is no instruction the board knows", 1},
        {"opcode 0", {0x0012}, "", FaultKind::UnknownOpcode, 0, "code word 0x0012: opcode 0x00", 0},
        {"a gap in the table", {0x2700}, "", FaultKind::UnknownOpcode, 0, "opcode 0x27", 0},
        {"the last opcode byte", {0xFFFF}, "", FaultKind::UnknownOpcode, 0, "code word 0xFFFF: opcode 0xFF", 0},
        {"an answer with a letter", {word(Op::Input), word(Op::End)}, " 4x\r", FaultKind::BadAnswer, 0,
         "Input A got \"x\" where a blank, a digit or byte 13 belongs", 0},
        {"an answer without digits", {word(Op::Input), word(Op::End)}, " \r", FaultKind::BadAnswer, 0,
         "Input A got an answer without digits", 0},
        {"an answer above 255", {word(Op::Input), word(Op::End)}, " 256\r", FaultKind::BadAnswer, 0,
         "Input A got an answer above 255, more than A holds", 0},
        {"a negative answer", {word(Op::Input), word(Op::End)}, "-1\r", FaultKind::BadAnswer, 0,
         "Input A got \"-\" where", 0},
        {"a line feed", {word(Op::Input), word(Op::End)}, " 1\n\r", FaultKind::BadAnswer, 0,
         "Input A got byte 10 where", 0},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel model;
        send(model, c.program);
        model.receive(c.answer);
        EXPECT_EQ(model.run(), Halt::Stopped);
        EXPECT_EQ(model.status(), BoardStatus::Stopped);
        ASSERT_TRUE(model.fault());
        EXPECT_EQ(model.fault()->kind, c.kind);
        EXPECT_EQ(model.fault()->address, c.address);
        // The fault keeps the code word at its address. When the address lies outside the program,
        // as for the empty program or the run past the end, 0 is expected.
        EXPECT_EQ(model.fault()->codeWord, c.address < c.program.size() ? c.program[c.address] : 0);
        EXPECT_NE(model.fault()->reason.find(c.reason), std::string::npos) << model.fault()->reason;
        // It stands at the instruction that could not run, and stays there.
        EXPECT_EQ(model.state().address, c.address);
        EXPECT_EQ(model.state().steps, c.steps);
        EXPECT_EQ(model.state().time, instructions(c.steps));
        // A stopped model neither runs nor steps, and its step count stays where the fault left
        // it.
        EXPECT_EQ(model.run(), Halt::Stopped);
        EXPECT_EQ(model.step(), Halt::Stopped);
        EXPECT_EQ(model.state().steps, c.steps);
    }
}

// A is 0 and B is 1, so If A=B does not jump. C*Goto lowers C from 1 to 0 and falls through.
// Address 200 is never reached, so its being past the end does not matter.
TEST(BoardModel, AJumpPastTheEndThatIsNotTakenDoesNotStop)
{
    // Neither jump is taken: A is not B, and C*Goto takes C from 1 to 0.
    BoardModel model;
    send(model, {word(Op::SetB, 1), word(Op::SetC, 1), word(Op::IfEqualGoto, 200), word(Op::CGoto, 200),
                 word(Op::End)});
    EXPECT_EQ(model.run(), Halt::Ended);
}

TEST(BoardModel, InputAWaitsForAWholeAnswerAndAnswersWaitInOrder)
{
    // The next lines also check that the model stays at 0 steps and 0 time while it waits: an
    // Input with no whole answer does not run.
    BoardModel model;
    send(model, {word(Op::Input), word(Op::Print), word(Op::Input), word(Op::Print), word(Op::End)});
    EXPECT_EQ(model.run(), Halt::Waiting);
    EXPECT_EQ(model.status(), BoardStatus::Waiting);
    EXPECT_EQ(model.state().steps, 0u);
    EXPECT_EQ(model.state().time, 0ns);
    // " 1" has no byte 13 yet, so the answer is still incomplete and the model keeps waiting.
    model.receive(" 1");
    EXPECT_EQ(model.run(), Halt::Waiting);
    // The rest of the first answer and the whole second one, before the second Input A.
    model.receive("2\r 34\r");
    EXPECT_EQ(model.run(), Halt::Ended);
    EXPECT_EQ(model.takeSent(), "12\r34\r");

    // An Ended model takes a new program and starts over.
    send(model, {word(Op::Input), word(Op::End)});
    EXPECT_EQ(model.run(), Halt::Waiting);
    // refuseAnswer turns a pending Input into a NoAnswer fault. Its reason puts the given text
    // after a fixed prefix.
    model.refuseAnswer("none left");
    EXPECT_EQ(model.status(), BoardStatus::Stopped);
    ASSERT_TRUE(model.fault());
    EXPECT_EQ(model.fault()->kind, FaultKind::NoAnswer);
    EXPECT_EQ(model.fault()->address, 0u);
    EXPECT_EQ(model.fault()->reason, "Input A got no answer: none left");
}

// Describes one download, its bytes given in pieces, with the status, program or failure it must
// leave.
struct DownloadCase {
    const char* name;
    // After each piece the line goes quiet, so a code word cut at a piece's end counts as
    // complete.
    std::vector<std::string> pieces;  // each followed by the line going quiet
    BoardStatus status;
    Words program;
    // This is a prefix of the fault's reason, checked only when the model stopped.
    const char* failure;  // when the model stopped
};

TEST(BoardModel, ChecksEveryByteOfADownloadAsTheBoardWould)
{
    // A code word with no blank before it, after a quiet line, is refused, as the last row shows.
    // A fresh letter throws away an unfinished download and starts afresh. Counts above 256 and
    // code words above 65535 are refused.
    const DownloadCase cases[] = {
        {"the tool's stream", {"p 2 257 18688"}, BoardStatus::Running, {257, 18688}, ""},
        {"paused between code words as the tool sends", {"p 2", " 257", " 18688"}, BoardStatus::Running,
         {257, 18688}, ""},
        {"an empty program", {"p 0"}, BoardStatus::Running, {}, ""},
        {"a stream cut short waits for the rest", {"p 2 257"}, BoardStatus::Receiving, {}, ""},
        {"a new letter starts afresh", {"p 3 1 2", "p 1 18688"}, BoardStatus::Running, {18688}, ""},
        {"leading zeros read as their value", {"p 01 018688"}, BoardStatus::Running, {18688}, ""},
        {"a count the board cannot hold", {"p 257 1"}, BoardStatus::Stopped, {},
         "the download got a count above the 256 instructions the board holds, before the count, after \"p\""},
        {"a code word above 16 bits", {"p 1 65536"}, BoardStatus::Stopped, {},
         "the download got a code word above 65535, after 0 of 1 code words"},
        {"more code words than counted", {"p 1 257 258"}, BoardStatus::Stopped, {},
         "the download got a blank after the last of 1 code words counted"},
        {"two blanks", {"p  1"}, BoardStatus::Stopped, {}, "the download got a blank where a digit belongs"},
        {"no blank after the letter", {"px"}, BoardStatus::Stopped, {}, "the download got \"x\" where a blank belongs"},
        {"a letter in a code word", {"p 2 25x"}, BoardStatus::Stopped, {},
         "the download got \"x\" where a digit belongs, after 0 of 2 code words"},
        {"a line end", {"p 1\r"}, BoardStatus::Stopped, {}, "the download got byte 13 where a digit belongs"},
        {"a code word without its blank after a pause", {"p 2 257", "258"}, BoardStatus::Stopped, {},
         "the download got \"2\" where a blank belongs, after 1 of 2 code words"},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel model;
        for (const std::string& piece : c.pieces) {
            model.receive(piece);
            model.lineQuiet();
        }
        EXPECT_EQ(model.status(), c.status);
        // A program is compared only when the download finished and the model runs it.
        if (c.status == BoardStatus::Running) {
            EXPECT_EQ(Words(model.program().begin(), model.program().end()), c.program);
        }
        if (c.status == BoardStatus::Stopped) {
            ASSERT_TRUE(model.fault());
            EXPECT_EQ(model.fault()->kind, FaultKind::BadDownload);
            // A download fault belongs to no program address, so the fault holds none.
            EXPECT_FALSE(model.fault()->address);
            EXPECT_TRUE(model.fault()->reason.starts_with(c.failure)) << model.fault()->reason;
            EXPECT_EQ(model.run(), Halt::Stopped);
        } else {
            EXPECT_FALSE(model.fault());
        }
    }

    // Without the line going quiet the last code word could still grow.
    BoardModel model;
    // The line has not gone quiet, so 1868 may still grow. The model keeps receiving, and a run
    // finds nothing to do.
    model.receive("p 1 1868");
    EXPECT_EQ(model.status(), BoardStatus::Receiving);
    EXPECT_EQ(model.run(), Halt::Idle);
    model.receive("8");
    model.lineQuiet();
    // The 8 that came later joined the code word, making 18688.
    EXPECT_EQ(Words(model.program().begin(), model.program().end()), (Words{18688}));
}

TEST(BoardModel, ADownloadStopsWhateverRanAndEepromRunsOnTheReset)
{
    BoardModel model;
    EXPECT_EQ(model.status(), BoardStatus::Idle);
    EXPECT_EQ(model.run(), Halt::Idle);
    // With no stored program, a reset leaves the model Idle.
    model.reset();
    EXPECT_EQ(model.status(), BoardStatus::Idle);

    const Words counting{word(Op::Increment), word(Op::Goto, 0)};
    send(model, counting);
    // Increment and Goto alternate, so five steps run three Increments and A is 3.
    EXPECT_EQ(model.run({.steps = 5}), Halt::StepLimit);
    EXPECT_EQ(model.state().a, 3);

    // Stored, not run; the program that ran stops.
    const Words printing{word(Op::SetA, 42), word(Op::Print), word(Op::End)};
    // A download to Eeprom stops the running program and clears its state. It stores the new
    // program without running it.
    send(model, printing, Destination::Eeprom);
    EXPECT_EQ(model.status(), BoardStatus::Idle);
    EXPECT_TRUE(model.program().empty());
    EXPECT_EQ(model.state().a, 0);
    EXPECT_EQ(model.state().address, 0u);
    EXPECT_EQ(model.state().steps, 0u);
    EXPECT_EQ(model.run(), Halt::Idle);
    EXPECT_EQ(model.storedProgram(), printing);
    EXPECT_EQ(model.takeSent(), "");

    // A reset runs the stored program.
    model.reset();
    EXPECT_EQ(model.run(), Halt::Ended);
    EXPECT_EQ(model.takeSent(), "42\r");

    // A program sent to run leaves the stored one for the next reset.
    send(model, counting);
    EXPECT_EQ(model.run({.steps = 3}), Halt::StepLimit);
    // A reset drops the program sent to run. It clears the state and runs the stored one again.
    model.reset();
    EXPECT_EQ(model.state().a, 0);
    EXPECT_EQ(model.state().steps, 0u);
    EXPECT_EQ(model.run(), Halt::Ended);
    EXPECT_EQ(model.takeSent(), "42\r");

    // A stopped model takes a new program.
    send(model, {word(Op::Return)});
    EXPECT_EQ(model.run(), Halt::Stopped);
    send(model, printing);
    EXPECT_EQ(model.run(), Halt::Ended);
}

TEST(BoardModel, AProgramStartsFromZeroButTheOutsideWorldStays)
{
    BoardModel model;
    model.setPins(0x81);
    model.setAnalog(2, 77);
    // Six steps run: SetA, SetPdir, the memory write to cell 0, the Gosub at depth 1, and the Goto
    // at 4 twice.
    send(model, {word(Op::SetA, 5), word(Op::SetPdir, 0xFF), word(Op::MemoryFromA), word(Op::Gosub, 4),
                 word(Op::Goto, 4)});
    EXPECT_EQ(model.run({.steps = 6}), Halt::StepLimit);
    EXPECT_EQ(model.state().depth, 1u);
    // The new program reads cell 0, the switches with Pdir back at 0, and analog channel 2. Memory
    // and registers start from zero, while switches and analog inputs keep what the model was
    // given.
    send(model, {word(Op::AFromMemory), word(Op::BFromA), word(Op::AFromPin), word(Op::CFromA), word(Op::AFromAd2),
                 word(Op::End)});
    EXPECT_EQ(model.run(), Halt::Ended);
    const BoardState& s = model.state();
    EXPECT_EQ(s.b, 0);  // the memory was cleared
    EXPECT_EQ(s.c, 0x81);
    EXPECT_EQ(s.a, 77);
    EXPECT_EQ(s.pdir, 0);
    EXPECT_EQ(s.depth, 0u);
}

TEST(BoardModel, BreakpointsPauseBeforeTheirInstructionAndARunGoesOnPastThem)
{
    BoardModel model;
    // The breakpoint is set before the download and survives it.
    model.setBreakpoint(1, true);
    send(model, {word(Op::Increment), word(Op::Goto, 0)});
    EXPECT_TRUE(model.breakpoint(1));
    EXPECT_EQ(model.run(), Halt::Breakpoint);
    EXPECT_EQ(model.state().address, 1u);
    EXPECT_EQ(model.state().a, 1);
    // A run passes the breakpoint it starts on. It runs Goto and Increment, then stops at address
    // 1 again with A at 2.
    EXPECT_EQ(model.run(), Halt::Breakpoint);
    EXPECT_EQ(model.state().a, 2);
    // A run that ends in a limit does not pass a breakpoint it reaches in the next.
    EXPECT_EQ(model.run({.steps = 1}), Halt::StepLimit);
    EXPECT_EQ(model.state().address, 0u);
    EXPECT_EQ(model.run({.steps = 1}), Halt::StepLimit);
    // The previous run reached address 1. This run starts there, stops at once and runs nothing,
    // so A stays 3.
    EXPECT_EQ(model.run({.steps = 1}), Halt::Breakpoint);
    EXPECT_EQ(model.state().a, 3);
    // Step goes past it too, one instruction, and a run goes on from where a step left it.
    EXPECT_EQ(model.step(), Halt::StepLimit);
    EXPECT_EQ(model.state().address, 0u);
    model.setBreakpoint(1, false);
    model.setBreakpoint(0, true);
    // A run starting at 0, where a step left it, passes the breakpoint there. It comes back to it
    // after one Increment, so A is 4.
    EXPECT_EQ(model.run(), Halt::Breakpoint);
    EXPECT_EQ(model.state().address, 0u);
    EXPECT_EQ(model.state().a, 4);
    model.setBreakpoint(0, false);
    // Ten steps make five Increments, taking A from 4 to 9.
    EXPECT_EQ(model.run({.steps = 10}), Halt::StepLimit);
    EXPECT_EQ(model.state().a, 9);
}

// Each loop is two 250 ms delays, so in 3 s the program prints A six times, from 0 to 5.
TEST(BoardModel, RunInSlicesItComesWhereOneRunComes)
{
    // Delays cut by a slice's end go on in the next slice.
    const Words program{word(Op::SetPdir, 0xFF), word(Op::SetPout, 0xFF), word(Op::DelayMilliseconds, 250),
                        word(Op::Print),         word(Op::SetPout, 0),    word(Op::DelayMilliseconds, 250),
                        word(Op::Increment),     word(Op::Goto, 1)};
    BoardModel whole;
    send(whole, program);
    EXPECT_EQ(whole.run({.until = 3s}), Halt::TimeLimit);

    BoardModel sliced;
    send(sliced, program);
    std::string sent;
    // 7 ms slices cut the delays in the middle. Each slice must resume the delay it ended in.
    for (SimTime until = 7ms; until < 3s; until += 7ms) {
        EXPECT_EQ(sliced.run({.until = until}), Halt::TimeLimit);
        // A slice may go past its limit by at most one instruction and the two bytes of a
        // one-digit Print.
        EXPECT_LE(sliced.state().time, until + instructions(1) + 2 * BoardModel::kByteTime);
        sent += sliced.takeSent();
    }
    EXPECT_EQ(sliced.run({.until = 3s}), Halt::TimeLimit);
    sent += sliced.takeSent();

    EXPECT_EQ(sent, whole.takeSent());
    EXPECT_EQ(sent, "0\r1\r2\r3\r4\r5\r");
    EXPECT_EQ(sliced.state().time, 3s);
    EXPECT_EQ(sliced.state().time, whole.state().time);
    EXPECT_EQ(sliced.state().steps, whole.state().steps);
    EXPECT_EQ(sliced.state().address, whole.state().address);
    // Both models are in the middle of a delay at 3 s. delayEnds holds when that delay ends.
    EXPECT_EQ(sliced.state().delayEnds, whole.state().delayEnds);
    EXPECT_TRUE(whole.state().delayEnds);
    // Step ends a delay under way.
    EXPECT_EQ(whole.step(), Halt::StepLimit);
    EXPECT_EQ(whole.state().time, *sliced.state().delayEnds);
    EXPECT_FALSE(whole.state().delayEnds);
}

TEST(BoardModel, TheInstructionTimeIsASettingWithinItsRange)
{
    BoardModel model;
    // The default is 10 µs per instruction.
    EXPECT_EQ(model.instructionTime(), 10us);
    model.setInstructionTime(3us);
    send(model, {word(Op::Nop), word(Op::Nop), word(Op::End)});
    EXPECT_EQ(model.run(), Halt::Ended);
    // Three instructions, counting End, at 3 µs each give 9 µs.
    EXPECT_EQ(model.state().time, 9us);
    // Settings outside the range are clamped to its nearest end, both below and above.
    model.setInstructionTime(0ns);
    EXPECT_EQ(model.instructionTime(), BoardModel::kMinInstructionTime);
    model.setInstructionTime(1h);
    EXPECT_EQ(model.instructionTime(), BoardModel::kMaxInstructionTime);
}

TEST(BoardModel, TheClockStopsShortOfItsEnd)
{
    // Minutes-long delays for ever: the clock stops at its end rather than wrapping.
    BoardModel model;
    send(model, {word(Op::DelayMinutes, 255), word(Op::Goto, 0)});
    // Each loop is two instructions, so a million steps are 500,000 loops. Each loop takes 255
    // minutes plus two instruction times.
    EXPECT_EQ(model.run({.steps = 1'000'000}), Halt::StepLimit);
    const SimTime reached = model.state().time;
    EXPECT_EQ(reached, 500'000 * (255min + instructions(2)));
    // An unlimited run stops with TimeLimit at the clock's end. Running again stays there.
    EXPECT_EQ(model.run(), Halt::TimeLimit);
    EXPECT_GE(model.state().time, reached);
    EXPECT_LE(model.state().time, BoardModel::kClockEnd);
    EXPECT_EQ(model.run(), Halt::TimeLimit);
}

}  // namespace

/*
 * Runs a program file on the board model from the command line, with no board. readSettings turns
 * the typed options into SimSettings, and simCommand opens the program and plans a Run download; a
 * plan that cannot or need not be sent ends through notRun before any model runs. Otherwise SimRun
 * hands the stream to a BoardModel and loops on each halt, answering Input A through Answers,
 * which reads --input or InputLines, and collecting printed numbers and trace entries. Output is
 * buffered in m_output and flushed at a chunk, before each answer is read, and at the end. runJson
 * then builds the --json document from the run's final state and its SimStop.
 */
#include "cli/simcommand.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <system_error>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>
#include <unistd.h>

#include "board/downloadplan.h"
#include "board/programlisting.h"
#include "board/unsendable.h"
#include "cli/console.h"
#include "cli/jsontext.h"
#include "cli/programinput.h"
#include "common/boardnumbertext.h"
#include "common/hextext.h"
#include "common/numtext.h"
#include "link/boardnumbers.h"
#include "model/boardmodel.h"

namespace nubric {

namespace {

constexpr std::string_view kHelpCommand = "nubric sim --help";
constexpr std::string_view kByteForms =
    "give a number from 0 to 255: decimal (200), hexadecimal (0xC8) or four to eight binary digits (11001000)";
// Printed numbers wait here until this much has come, an answer is asked for or the run ends.
constexpr std::size_t kOutputChunk = 65536;
// Bytes asked of standard input per read by InputLines; a longer line is gathered over several
// reads.
constexpr std::size_t kReadChunk = 4096;

using Seconds = std::chrono::duration<double>;

// Every argument or answer error goes through here, so each one carries ExitCode::Usage, the "sim:
// " prefix and the pointer to the help.
CommandError usage(const std::string& message)
{
    return CommandError{ExitCode::Usage, "sim: " + message + " (" + std::string(kHelpCommand) + " tells how)"};
}

// from_chars takes no sign, space or prefix and must use up the whole text: "12x" stops at the x
// and is refused, and a value too big for 64 bits comes back out of range and is refused too.
std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A decimal number such as "1.5", in any language: never a comma.
std::optional<double> decimalNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// What simCommand takes from its arguments, read and checked.
struct SimSettings {
    std::vector<std::uint8_t> inputs;
    // Whether any --input was given at all; Answers reads standard input only when none was.
    bool inputsGiven = false;
    // Unset means no step limit.
    std::optional<std::uint64_t> steps;
    // Simulated time at which the run stops with TimeLimit.
    SimTime until{};
    std::uint8_t pins = 0;
    // One byte per --ad channel, 0 where the option is absent.
    std::array<std::uint8_t, 3> analog{};
    SimTime instructionTime = BoardModel::kDefaultInstructionTime;
};

CommandResult<std::uint8_t> byteOption(std::string_view option, const std::string& text)
{
    if (const std::optional<std::uint8_t> value = simByte(text))
        return *value;
    return usage(std::string(option) + " \"" + shownText(text) + "\": " + std::string(kByteForms));
}

// Options are checked in this order, and the first bad one returns its error, so later options are
// never read.
CommandResult<SimSettings> readSettings(const SimArguments& arguments)
{
    SimSettings settings;
    for (const std::string& input : arguments.inputs) {
        CommandResult<std::uint8_t> value = byteOption("--input", input);
        if (!value)
            return value.error();
        settings.inputs.push_back(value.value());
    }
    settings.inputsGiven = !arguments.inputs.empty();
    if (arguments.steps) {
        settings.steps = wholeNumber(*arguments.steps);
        if (!settings.steps)
            return usage("--steps \"" + shownText(*arguments.steps) + "\": give a whole number of instructions");
    }
    // The model's clock end in seconds bounds --time, and the default of kDefaultSimSeconds passes
    // the same check.
    const Seconds longest = std::chrono::duration_cast<Seconds>(BoardModel::kClockEnd);
    const std::optional<double> seconds = arguments.time ? decimalNumber(*arguments.time) : kDefaultSimSeconds;
    if (!seconds || *seconds < 0 || *seconds > longest.count())
        return usage("--time \"" + shownText(arguments.time.value_or("")) + "\": give seconds of simulated time, "
                     "such as 10 or 0.5");
    // duration_cast truncates toward zero to SimTime's tick.
    settings.until = std::chrono::duration_cast<SimTime>(Seconds(*seconds));
    if (arguments.pins) {
        CommandResult<std::uint8_t> value = byteOption("--pin", *arguments.pins);
        if (!value)
            return value.error();
        settings.pins = value.value();
    }
    // Only the channels given are read; the option name is built from the index, so channel 2 is
    // reported as "--ad2".
    for (std::size_t channel = 0; channel < arguments.analog.size(); ++channel) {
        if (!arguments.analog[channel])
            continue;
        CommandResult<std::uint8_t> value = byteOption("--ad" + std::to_string(channel), *arguments.analog[channel]);
        if (!value)
            return value.error();
        settings.analog[channel] = value.value();
    }
    if (arguments.instructionTime) {
        using Micro = std::chrono::duration<double, std::micro>;
        const std::optional<double> micro = decimalNumber(*arguments.instructionTime);
        const double least = std::chrono::duration_cast<Micro>(BoardModel::kMinInstructionTime).count();
        const double most = std::chrono::duration_cast<Micro>(BoardModel::kMaxInstructionTime).count();
        // Checked as a double in microseconds, so fractions such as 2.5 pass when inside the
        // model's bounds; duration_cast then truncates them to SimTime.
        if (!micro || *micro < least || *micro > most)
            return usage("--instruction-time \"" + shownText(*arguments.instructionTime)
                         + "\": give microseconds from 1 to 1000000");
        settings.instructionTime = std::chrono::duration_cast<SimTime>(Micro(*micro));
    }
    return settings;
}

// Standard input, a line at a time, read only when an answer is wanted.
class InputLines {
public:
    // The next line without its line end; nothing at the end of input.
    CommandResult<std::optional<std::string>> next()
    {
        for (;;) {
            // A whole line is returned without its '\n', and whatever follows stays buffered for
            // the next call.
            if (const std::size_t end = m_buffer.find('\n'); end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return std::optional<std::string>(std::move(line));
            }
            // At end of input, a last line with no line end is still returned once; after that
            // every call returns nothing.
            if (m_ended) {
                if (m_buffer.empty())
                    return std::optional<std::string>();
                return std::optional<std::string>(std::exchange(m_buffer, std::string()));
            }
            std::array<char, kReadChunk> chunk{};
            const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR)
                continue;
            // Standard input may have been left non-blocking; poll waits with no timeout for data,
            // then the read is retried.
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd wait{STDIN_FILENO, POLLIN, 0};
                static_cast<void>(::poll(&wait, 1, -1));
                continue;
            }
            if (got < 0)
                return CommandError{ExitCode::Usage, "could not read an answer from standard input: "
                                                         + std::generic_category().message(errno)};
            // A read of 0 bytes marks the end, and the next pass of the loop returns what is left.
            if (got == 0)
                m_ended = true;
            else
                m_buffer.append(chunk.data(), static_cast<std::size_t>(got));
        }
    }

    // Counts only the lines the caller marked with counted(), which Answers uses for the line
    // number in its error.
    std::size_t linesRead() const { return m_lines; }
    void counted() { ++m_lines; }

private:
    std::string m_buffer;
    bool m_ended = false;
    std::size_t m_lines = 0;
};

// Where Input A's answers come from: --input, else standard input unless it held the program.
class Answers {
public:
    // Standard input is read for answers only with no --input and when the program itself was not
    // read from standard input; with the program on standard input and no --input, the first
    // answer is already nothing.
    Answers(const SimSettings& settings, bool programFromStandardInput)
        : m_inputs(settings.inputs), m_fromInput(!settings.inputsGiven && !programFromStandardInput),
          m_programFromInput(programFromStandardInput)
    {
    }

    bool fromStandardInput() const { return m_fromInput; }

    // The next answer; nothing when none is left (why() says so).
    CommandResult<std::optional<std::uint8_t>> next()
    {
        // --input answers are given in order, and once the list is used up every call returns
        // nothing.
        if (!m_fromInput) {
            if (m_next < m_inputs.size())
                return std::optional<std::uint8_t>(m_inputs[m_next++]);
            return std::optional<std::uint8_t>();
        }
        for (;;) {
            CommandResult<std::optional<std::string>> line = m_lines.next();
            if (!line)
                return line.error();
            if (!line.value())
                return std::optional<std::uint8_t>();
            // Counted before it is checked, so the error names this line; a blank line is counted
            // and then refused, because simByte refuses empty text.
            m_lines.counted();
            std::string text = std::move(*line.value());
            // Trailing CR, space and tab are trimmed, then leading space and tab: "  0x1F\r"
            // becomes "0x1F", which is 31.
            while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
                text.pop_back();
            // find_first_not_of gives npos for a line of blanks, and the min keeps the erase
            // inside the text, which then empties.
            text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
            if (const std::optional<std::uint8_t> value = simByte(text))
                return std::optional<std::uint8_t>(*value);
            return usage("line " + std::to_string(m_lines.linesRead()) + " of standard input, \"" + shownText(text)
                         + "\", is no answer: " + std::string(kByteForms));
        }
    }

    // Why no answer is left.
    std::string why() const
    {
        // Tested first so that an empty --input list with the program on standard input gives this
        // reason rather than a count of zero answers.
        if (m_programFromInput && m_inputs.empty())
            return "standard input holds the program, so the answers come only from --input";
        if (!m_fromInput)
            return "--input gave " + std::to_string(m_inputs.size()) + (m_inputs.size() == 1 ? " answer" : " answers")
                 + " and none is left";
        return "standard input has no more lines";
    }

private:
    std::vector<std::uint8_t> m_inputs;
    std::size_t m_next = 0;
    bool m_fromInput;
    bool m_programFromInput;
    InputLines m_lines;
};

// A program line as the messages and the trace name it.
struct SimLine {
    // The line's number as the program listing gives it.
    std::size_t number = 0;
    std::string text;  // printable UTF-8
};

// The program's lines by the address the board keeps each at.
std::map<std::size_t, SimLine> linesByAddress(const Editor& editor)
{
    // Lines with no address or a negative one are left out; if two lines share an address, the
    // later in the listing wins.
    std::map<std::size_t, SimLine> lines;
    for (const ListedLine& line : programListing(editor)) {
        if (line.address && *line.address >= 0)
            lines[static_cast<std::size_t>(*line.address)] = SimLine{line.number, shownLine(line.text)};
    }
    return lines;
}

// Splits whole microseconds into seconds and a six-digit fraction: 1.5 s is 1500000 µs, giving
// "1.500000"; 2500 µs gives fraction "2500", padded to "0.002500".
std::string secondsText(SimTime time)
{
    // Whole microseconds, in digits alone: a "." in every language.
    const long long micro = std::chrono::duration_cast<std::chrono::microseconds>(time).count();
    std::string fraction = std::to_string(micro % 1'000'000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return std::to_string(micro / 1'000'000) + "." + fraction;
}

// "60", "0.5": the limit as it was given, without trailing zeros.
std::string shortSeconds(SimTime time)
{
    std::string text = secondsText(time);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Seconds as a double, as the JSON shows times.
double seconds(SimTime time)
{
    return std::chrono::duration_cast<Seconds>(time).count();
}

// How a run ended, as the messages, the exit code and the JSON say it.
struct SimStop {
    std::string kind;    // "end", "stepLimit", "timeLimit", a fault's name, "cannotSend", "noInstructions"
    std::string reason;  // empty at End
    // Where the run stopped; nothing when the program never ran or the stop has no place.
    std::optional<std::size_t> address;
    // The exit code simCommand returns; Usage here marks an output write that failed.
    ExitCode code = ExitCode::Success;
};

// One run of the model over one plan, holding the line map, the answers, the model, the number
// decoder and the buffered output.
class SimRun {
public:
    // Pins, analog inputs and instruction time are set on the model before it receives any stream.
    SimRun(const SimArguments& arguments, const SimSettings& settings, const Editor& editor)
        : m_arguments(arguments), m_settings(settings), m_lines(linesByAddress(editor)),
          m_answers(settings, arguments.file == kStandardInput)
    {
        m_model.setPins(settings.pins);
        for (std::size_t channel = 0; channel < settings.analog.size(); ++channel)
            m_model.setAnalog(channel, settings.analog[channel]);
        m_model.setInstructionTime(settings.instructionTime);
    }

    // Sends the plan to the model and runs it to its end; a usage error
    // only where an answer on standard input is no number.
    CommandResult<SimStop> run(const DownloadPlan& plan)
    {
        m_model.receive(streamText(plan));
        m_model.lineQuiet();
        RunLimits limits{.until = m_settings.until};
        for (;;) {
            // Runs resume after each answer, so the remaining steps are worked out each pass: with
            // --steps 10 and 4 already run, the next run is allowed 6.
            if (m_settings.steps) {
                const std::uint64_t done = m_model.state().steps;
                if (done >= *m_settings.steps)
                    return limitStop(Halt::StepLimit);
                limits.steps = *m_settings.steps - done;
            }
            // Trace runs one instruction per model run so that each can be recorded; the StepLimit
            // each such run ends with is passed over below unless the --steps count is reached.
            if (m_arguments.trace)
                limits.steps = 1;
            // Address and step count are taken before the run, so traced() records the instruction
            // that just ran, and only if the step count moved.
            const std::size_t at = m_model.state().address;
            const std::uint64_t before = m_model.state().steps;
            const Halt halt = m_model.run(limits);
            if (m_arguments.trace && m_model.state().steps > before)
                traced(at);
            // Prints are taken after every run, before the halt is handled, so they come out ahead
            // of any prompt or stop message.
            takePrinted();
            // A failed write ends the run with kind "output" and Usage, and simCommand then
            // returns without a reason of its own.
            if (outputFailure())
                return SimStop{"output", "", std::nullopt, ExitCode::Usage};
            switch (halt) {
            case Halt::Waiting: {
                CommandResult<bool> answered = answer();
                if (!answered)
                    return answered.error();
                // No answer left: refuseAnswer has handed the model why(), and the run ends
                // through faultStop.
                if (!answered.value())
                    return faultStop();
                continue;
            }
            case Halt::StepLimit:
                if (m_arguments.trace && !(m_settings.steps && m_model.state().steps >= *m_settings.steps))
                    continue;
                return limitStop(halt);
            case Halt::TimeLimit:
                return limitStop(halt);
            case Halt::Ended:
                // Success, with the address the program ended at.
                return SimStop{"end", "", m_model.state().address, ExitCode::Success};
            case Halt::Stopped:
                return faultStop();
            case Halt::Idle:
            case Halt::Breakpoint:
                // The tool's own stream always starts the program, and sim sets no breakpoint.
                return SimStop{"stopped", "the board model did not start the program", std::nullopt,
                               ExitCode::ModelStopped};
            }
        }
    }

    // Writes all buffered output in one go and leaves the buffer empty.
    void flush()
    {
        if (!m_output.empty())
            writeOut(std::exchange(m_output, std::string()));
    }

    const BoardModel& model() const { return m_model; }
    // Every printed number in order, kept even under --json, where no lines are written.
    const std::vector<double>& printed() const { return m_printed; }
    const QJsonArray& trace() const { return m_trace; }

    // "line 5 (address 3)", or where no line is, the address alone.
    std::string where(std::optional<std::size_t> address) const
    {
        // Empty text when there is no address, as for a stop before the program ran.
        if (!address)
            return {};
        const auto found = m_lines.find(*address);
        // An address with no listed line, such as the place after the last instruction.
        if (found == m_lines.end())
            return "address " + std::to_string(*address) + ", after the last line";
        return "line " + std::to_string(found->second.number) + " (address " + std::to_string(*address) + ")";
    }

    std::optional<std::size_t> lineOf(std::size_t address) const
    {
        const auto found = m_lines.find(address);
        return found == m_lines.end() ? std::nullopt : std::optional<std::size_t>(found->second.number);
    }

private:
    CommandResult<bool> answer()
    {
        // The prompt goes to standard error only when answers come from standard input and that is
        // a terminal, so piped answers and standard output get no prompt text.
        if (m_answers.fromStandardInput() && ::isatty(STDIN_FILENO) == 1)
            writeError("Input A at " + where(m_model.state().address) + ": type a number from 0 to 255 and Enter");
        // Pending prints and trace lines are written before reading, so they appear before the
        // user types.
        flush();
        CommandResult<std::optional<std::uint8_t>> next = m_answers.next();
        if (!next)
            return next.error();
        if (!next.value()) {
            m_model.refuseAnswer(m_answers.why());
            return false;
        }
        // As the terminal box sends a typed number: a blank, the digits and byte 13.
        m_model.receive(numText(*next.value()) + static_cast<char>(BoardModel::kEndOfNumber));
        return true;
    }

    void takePrinted()
    {
        // m_numbers is a member, so the bytes of a number whose end comes in a later run still
        // feed the same decoder; take yields a value only once a number is complete.
        if (!m_model.hasSent())
            return;
        for (const char c : m_model.takeSent()) {
            const std::optional<double> value = m_numbers.take(static_cast<std::uint8_t>(c));
            if (!value)
                continue;
            m_printed.push_back(*value);
            if (!m_arguments.json)
                m_output += boardNumberText(*value) + "\n";
        }
        // Flushed only at a full chunk here; smaller output waits for an answer or the end.
        if (m_output.size() >= kOutputChunk)
            flush();
    }

    void traced(std::size_t address)
    {
        const BoardState& s = m_model.state();
        // Code 0 is shown when the address lies beyond the program.
        const std::uint16_t code = address < m_model.program().size() ? m_model.program()[address] : 0;
        const auto found = m_lines.find(address);
        const std::string text = found == m_lines.end() ? std::string() : found->second.text;
        if (m_arguments.json) {
            // Registers and time are as they are after the instruction ran.
            m_trace.append(QJsonObject{
                {"line", found == m_lines.end() ? QJsonValue(QJsonValue::Null)
                                                : QJsonValue(static_cast<qint64>(found->second.number))},
                {"address", static_cast<qint64>(address)},
                {"code", code},
                {"text", jsonText(text)},
                {"a", s.a},
                {"b", s.b},
                {"c", s.c},
                {"d", s.d},
                {"time", seconds(s.time)},
            });
            return;
        }
        // One line per instruction: line, address, four-digit hex code, program text, registers
        // and simulated time in seconds.
        m_output += (found == m_lines.end() ? std::string("line ?") : "line " + std::to_string(found->second.number))
                  + "  address " + std::to_string(address) + "  0x" + hexText(code, 4) + "  " + text
                  + "  A=" + std::to_string(s.a) + " B=" + std::to_string(s.b) + " C=" + std::to_string(s.c)
                  + " D=" + std::to_string(s.d) + "  " + secondsText(s.time) + " s\n";
        if (m_output.size() >= kOutputChunk)
            flush();
    }

    SimStop limitStop(Halt halt)
    {
        const BoardState& s = m_model.state();
        // A delay under way is the instruction before the one that runs next.
        const std::string place =
            s.delayEnds && s.address > 0 ? "in the delay of " + where(s.address - 1) : "at " + where(s.address);
        if (halt == Halt::StepLimit)
            return SimStop{"stepLimit", "stopped after " + std::to_string(s.steps) + " instructions (--steps) " + place,
                           s.address, ExitCode::LimitReached};
        return SimStop{"timeLimit",
                       "stopped at " + shortSeconds(m_settings.until) + " s of simulated time (--time) " + place,
                       s.address, ExitCode::LimitReached};
    }

    // Without a recorded fault the stop is generic; with one, its reason is shown as a line and
    // prefixed with its place when it has an address.
    SimStop faultStop()
    {
        const std::optional<ModelFault>& fault = m_model.fault();
        if (!fault)
            return SimStop{"stopped", "the board model stopped", std::nullopt, ExitCode::ModelStopped};
        std::string reason = shownLine(fault->reason);
        if (fault->address)
            reason = where(fault->address) + ": " + reason;
        return SimStop{std::string(faultName(fault->kind)), reason, fault->address, ExitCode::ModelStopped};
    }

    const SimArguments& m_arguments;
    const SimSettings& m_settings;
    std::map<std::size_t, SimLine> m_lines;
    Answers m_answers;
    BoardModel m_model;
    BoardNumbers m_numbers;
    std::vector<double> m_printed;
    QJsonArray m_trace;
    std::string m_output;
};

QJsonValue optionalNumber(std::optional<std::size_t> value)
{
    // JSON null stands for an absent value.
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

// The return stack holds only the first depth entries, memory holds every byte, and the stop's
// line is null when it has no address or no line is listed there.
QByteArray runJson(const SimRun& run, const SimStop& stop, bool trace)
{
    QJsonArray printed;
    for (const double value : run.printed())
        printed.append(value);
    const BoardState& s = run.model().state();
    QJsonArray returnStack;
    for (std::size_t i = 0; i < s.depth; ++i)
        returnStack.append(s.returnStack[i]);
    QJsonArray memory;
    for (const std::uint8_t byte : s.memory)
        memory.append(byte);
    QJsonObject state{
        {"a", s.a},
        {"b", s.b},
        {"c", s.c},
        {"d", s.d},
        {"pout", s.pout},
        {"pdir", s.pdir},
        {"pullup", s.pullup},
        {"pulldown", s.pulldown},
        {"pwm1", s.pwm1},
        {"pwm2", s.pwm2},
        {"pins", s.pins},
        {"ad0", s.analog[0]},
        {"ad1", s.analog[1]},
        {"ad2", s.analog[2]},
        {"address", static_cast<qint64>(s.address)},
        {"line", optionalNumber(run.lineOf(s.address))},
        {"returnStack", returnStack},
        {"memory", memory},
        {"time", seconds(s.time)},
        {"steps", static_cast<qint64>(s.steps)},
    };
    QJsonObject stopped{
        {"kind", jsonText(stop.kind)},
        {"reason", jsonText(stop.reason)},
        {"address", optionalNumber(stop.address)},
        {"line", stop.address ? optionalNumber(run.lineOf(*stop.address)) : QJsonValue(QJsonValue::Null)},
    };
    QJsonObject all{{"prints", printed}, {"state", state}, {"stop", stopped}};
    if (trace)
        all.insert("trace", run.trace());
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

// The run before the program started: the same state a fresh model shows.
ExitCode notRun(const SimArguments& arguments, const SimSettings& settings, const Editor& editor, SimStop stop)
{
    // The reason goes to standard error, prefixed with the program's name.
    writeError(programName(arguments.file) + ": " + stop.reason);
    if (arguments.json) {
        // A fresh SimRun that never runs supplies the starting state, so the document has the same
        // shape as after a real run.
        const SimRun run(arguments, settings, editor);
        const QByteArray document = runJson(run, stop, arguments.trace);
        writeOut(std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
    }
    return stop.code;
}

}  // namespace

// Forms are tried in order: hex, then binary, then decimal. "0x" with one or two hex digits is
// hex, so stoul sees at most two digits; four to eight 0s and 1s are binary, so "1000" is 8 and
// never one thousand, while "101" has three characters and is decimal 101. Decimal allows up to
// three digits with a value no more than 255: "007" is 7 and "256" is refused.
std::optional<std::uint8_t> simByte(std::string_view text)
{
    const auto allOf = [&](std::string_view digits, std::string_view allowed) {
        return !digits.empty() && digits.find_first_not_of(allowed) == std::string_view::npos;
    };
    if (text.size() >= 3 && text.size() <= 4 && (text.starts_with("0x") || text.starts_with("0X"))) {
        const std::string_view digits = text.substr(2);
        if (!allOf(digits, "0123456789abcdefABCDEF"))
            return std::nullopt;
        return static_cast<std::uint8_t>(std::stoul(std::string(digits), nullptr, 16));
    }
    // As the number boxes read them: four to eight characters of 0 and 1 are binary.
    if (text.size() >= 4 && text.size() <= 8 && allOf(text, "01"))
        return static_cast<std::uint8_t>(std::stoul(std::string(text), nullptr, 2));
    if (text.size() <= 3 && allOf(text, "0123456789")) {
        const unsigned long value = std::stoul(std::string(text));
        if (value <= 255)
            return static_cast<std::uint8_t>(value);
    }
    return std::nullopt;
}

ExitCode simCommand(const SimArguments& arguments)
{
    // Options are checked before the file is opened, so a bad option is reported even for a
    // missing file.
    CommandResult<SimSettings> settings = readSettings(arguments);
    if (!settings) {
        writeError(settings.error().detail);
        return settings.error().kind;
    }
    CommandResult<Editor> editor = openProgram(arguments.file);
    if (!editor) {
        writeError(editor.error().detail);
        return editor.error().kind;
    }

    // The model gets what run would send, or nothing, as the board would.
    const DownloadPlan plan = planDownload(Destination::Run, editor.value());
    // A plan the board would refuse is tested before an empty plan, and both end before any model
    // runs.
    if (const std::optional<Unsendable> refused = unsendable(editor.value(), plan))
        return notRun(arguments, settings.value(), editor.value(),
                      SimStop{"cannotSend", refused->reason + ": the board would never get the program as it stands",
                              std::nullopt, ExitCode::ModelStopped});
    if (!plan.sends)
        return notRun(arguments, settings.value(), editor.value(),
                      SimStop{"noInstructions", "the program holds no instruction: run sends the board nothing",
                              std::nullopt, ExitCode::ModelStopped});

    SimRun run(arguments, settings.value(), editor.value());
    CommandResult<SimStop> stop = run.run(plan);
    // Flushed before any error or reason is written, so standard output is complete first.
    run.flush();
    if (!stop) {
        writeError(stop.error().detail);
        return stop.error().kind;
    }
    if (stop.value().code == ExitCode::Usage)
        return ExitCode::Usage;  // output that could not be written: the caller says why
    // The reason is empty only at End, which writes nothing.
    if (!stop.value().reason.empty())
        writeError(programName(arguments.file) + ": " + stop.value().reason);
    // Under --json no print or trace lines were written, so the document is the only thing on
    // standard output.
    if (arguments.json) {
        const QByteArray document = runJson(run, stop.value(), arguments.trace);
        writeOut(std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
    }
    return stop.value().code;
}

}  // namespace nubric
